// The quick scan's questions answered by this machine. Whatever cannot change
// during a scan is remembered from BeginScan to the next BeginScan: the system
// folders, the placeholder values (overrides are read afresh at every use),
// path normalisations, and the process snapshot and the folder listings that
// answer the presence test. After a process was ended the snapshot is taken
// again and the files the listings hold are asked of the system again.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "locations/folder_kind.h"
#include "scan/scan_caches.h"
#include "scan/scan_machine.h"

namespace norvane {

class LiveScanMachine : public ScanMachine {
 public:
  explicit LiveScanMachine(const FolderOverrides& overrides);

  // Runs between the entries of a wildcard listing, so a window stays responsive.
  void SetMessagePump(std::function<void()> pump) { pump_ = std::move(pump); }

  void BeginScan() override;
  SystemFolders Folders() override;
  std::string ExpandPlaceholders(const std::string& text) override;
  bool FilePresent(const std::string& path) override;
  bool FolderPresent(const std::string& path) override;
  std::string FileMd5Text(const std::string& path) override;
  std::int32_t FileSize(const std::string& path) override;
  std::string WildcardListing(const std::string& pattern) override;
  std::vector<FolderEntry> ListFolder(const std::string& folder) override;
  std::string NormalisePath(const std::string& text) override;
  std::string FindRunningProgram(const std::string& fragment) override;
  void TerminateByFileName(const std::string& fileName) override;
  bool IsProtectedFile(const std::string& path) override;
  bool IsProtectedFolder(const std::string& path) override;
  std::string TimeText() override;

  // The current scan's process snapshot, shared with the inventory builder.
  ProcessSnapshotCache& Processes() { return Caches().processes; }

  // Where the current scan's dearer answers spent their time (benchmarks).
  struct Costs {
    int terminations = 0;  // terminate-by-name calls
    int processesEnded = 0;
    std::chrono::steady_clock::duration terminateTime{};
    int snapshots = 0;  // process snapshots with full paths
    std::chrono::steady_clock::duration snapshotTime{};
    int listings = 0;  // folder listings of the presence test
    std::chrono::steady_clock::duration listingTime{};
  };
  Costs CurrentCosts();

 private:
  ScanCaches& Caches();
  bool FolderMissing(const std::string& folder);

  const FolderOverrides& overrides_;
  std::unique_ptr<ScanCaches> caches_;
  std::function<void()> pump_;
  std::string lastMissingFolder_;
  // The lower-cased program paths of the current snapshot, one per line.
  std::string runningPaths_;
  bool runningPathsValid_ = false;
  int terminations_ = 0;
  std::chrono::steady_clock::duration terminateTime_{};
};

}  // namespace norvane
