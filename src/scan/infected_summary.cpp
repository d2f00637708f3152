/*
 * Builds the summary lines and keeps them sorted and free of duplicates, comparing lower-cased
 * text but storing each line as given.
 */
#include "scan/infected_summary.h"

#include <algorithm>

#include "base/path_text.h"

namespace norvane {

std::string InfectedSummary::LineFor(const std::string& path, const std::string& threatName, const std::string& md5,
                                     std::int32_t size) {
  return "!Infected " + ToLowerAscii(FileNameOf(path) + "=;" + FolderOf(path) + ";" + threatName + ";" + md5 + ";" +
                                     std::to_string(size) + ";");
}

bool InfectedSummary::Add(const std::string& line) {
  const std::string key = ToLowerAscii(line);
  // The binary search needs lines_ sorted by lower-cased text, so edits made through MutableLines
  // have to keep that order.
  const auto at = std::lower_bound(lines_.begin(), lines_.end(), key,
                                   [](const std::string& a, const std::string& b) { return ToLowerAscii(a) < b; });
  if (at != lines_.end() && ToLowerAscii(*at) == key) return false;
  lines_.insert(at, line);
  return true;
}

}  // namespace norvane
