/*
 * Searches a lower-cased copy of the name for four marks.
 */
#include "platform/supported_system.h"

#include <algorithm>
#include <cctype>

namespace norvane {

bool IsUnsupportedSystem(const std::string& systemName) {
  std::string lower = systemName;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A mark counts anywhere: "Microsoft Windows 98 SE" matches "98", while "Microsoft Windows
  // Server 2003" matches none.
  for (const char* mark : {"95", "98", "millennium", "2000"})
    if (lower.find(mark) != std::string::npos) return true;
  return false;
}

}  // namespace norvane
