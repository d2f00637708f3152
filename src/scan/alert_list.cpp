/*
 * Keeps alerts in a vector for their order and the lower-cased paths in a set for lookup; Record
 * and Clear change both.
 */
#include "scan/alert_list.h"

#include "base/path_text.h"

namespace norvane {

const char* AlertKindText(const TFileList& alert) {
  // The first true flag wins: a full-scan copy with InFolder set reads "copy".
  if (alert.FromFullScan) return "copy";
  if (alert.IsFolder) return "folder";
  if (alert.IsSubfolder) return "subfolder";
  if (alert.InFolder) return "infolder";
  return "file";
}

bool AlertList::Record(TFileList alert) {
  if (!lowerPaths_.insert(ToLowerAscii(alert.Path)).second) return false;
  items_.push_back(std::move(alert));
  return true;
}

bool AlertList::Contains(const std::string& path) const { return lowerPaths_.count(ToLowerAscii(path)) != 0; }

void AlertList::Clear() {
  items_.clear();
  lowerPaths_.clear();
}

}  // namespace norvane
