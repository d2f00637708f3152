// The full scan's questions answered by the system. The walk lists folders with
// FindFirstFileExA asking for the basic entry data in large batches (falling
// back to the plain query where the system refuses either), and tells folders
// apart by volume serial number and file index.
#pragma once

#include "scan/full_scan.h"

namespace norvane {

class LiveFullScanMachine : public FullScanMachine {
 public:
  std::vector<std::string> FixedDrives() override;
  bool ListFolder(const std::string& folder, std::vector<FullScanEntry>& entries) override;
  std::optional<FolderIdentity> IdentityOf(const std::string& folder) override;
  std::int32_t SizeBySearch(const std::string& path) override;
  std::optional<std::string> FileMd5Text(const std::string& path) override;
  std::string TimeText() override;
  std::uint64_t NowMilliseconds() override;

 private:
  // Cleared once the system has refused FindExInfoBasic or the large fetch
  // (systems before Windows 7): every later listing asks the plain way.
  bool basicLargeFetch_ = true;
};

}  // namespace norvane
