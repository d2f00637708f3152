// Alerts: one per file or folder a scan found, kept in the order found and
// unique by path compared without case. The fix and the quarantine work on them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace norvane {

struct TFileList {
  std::string Path;
  // "Lock:" at the front marks a file found through a name pattern or a
  // wildcard listing; the fix treats those differently.
  std::string VirusName;
  bool IsFolder = false;      // an infected folder named by a folder record
  bool IsSubfolder = false;   // a folder inside an infected folder
  bool InFolder = false;      // a file inside an infected folder
  bool FromFullScan = false;  // a copy found by the full scan
  std::int32_t Row = -1;      // its results row, or -1 when it has none
  std::string Md5;            // empty for folders
  int DatabaseLine = 0;       // line of the database record that found it (header = 1)
};

// "file", "folder", "subfolder", "infolder" or "copy": how an alert was found.
const char* AlertKindText(const TFileList& alert);

class AlertList {
 public:
  // Appends the alert unless one with the same path (ignoring case) exists.
  bool Record(TFileList alert);
  bool Contains(const std::string& path) const;
  void Clear();

  const std::vector<TFileList>& Items() const { return items_; }
  std::size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }

 private:
  std::vector<TFileList> items_;
  std::unordered_set<std::string> lowerPaths_;
};

}  // namespace norvane
