// Whether an ignore list names a file or a registry value. Paths and names are
// compared as the system compares them: ignoring case (ASCII, as everywhere in
// the program's path work).
#pragma once

#include <string>
#include <vector>

#include "ignore/ignore_lists.h"

namespace norvane {

// True when a file entry is the path, or a folder entry (its folder followed by
// ";") is it or holds it at any depth.
bool IsIgnoredFile(const std::vector<TFileIgnoreList>& entries, const std::string& path);

// True when an entry names this value: its root code, key path and value name.
bool IsIgnoredRegValue(const std::vector<TRegIgnoreList>& entries, int rootCode, const std::string& keyPath,
                       const std::string& valueName);

// The log line's opening for a startup value that a delete left alone because
// the registry ignore list names it; the value's root, key and name follow.
inline constexpr const char* kLeftOnIgnoreListText = "On the registry ignore list, left in place: ";

// The scan log's line for a hit on a file the ignore list names, after the time;
// the path follows. Not a text of the language table: said only in the log.
inline constexpr const char* kIgnoredNotReportedText = ": On the ignore list, not reported: ";

}  // namespace norvane
