// The startup registry baseline on this machine: reading "RegBase.rgk", listing
// the string values of its keys, deleting listed values, and removing the
// autostart values that name a file (used by the fix and the Report Manager).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ignore/ignore_lists.h"
#include "systools/startup_baseline_file.h"

namespace norvane {

inline constexpr const char* kStartupBaselineFileName = "RegBase.rgk";

// The baseline file at its full path; a file that cannot be read gives an
// empty baseline whose count was not read.
StartupBaseline ReadStartupBaseline(const std::string& baselineFile);

// Roots of record codes: RootKeyForCode and RootKeyNameForCode (platform/registry.h).

// Every string value (REG_SZ, REG_EXPAND_SZ unexpanded) of the records' keys,
// in record order and, within a key, in the order the registry lists them.
// Keys that do not exist and values of other types are skipped. A registry
// error ends the listing; the values listed until then are kept.
std::vector<StartupF> ListStartupValues(const std::vector<BaselineRecord>& records);


// Deletes one listed value, opening its key and creating the key when it is
// missing.
StartupValueDeletion DeleteStartupValue(const StartupF& value);

// Deletes every string value of the baseline keys (baselineFile is the full
// path of "RegBase.rgk") whose data names the file at path: the data holds the
// path, or is the path's file name, ignoring case. After each delete the
// search starts again from the first key. True when anything was deleted; a
// missing baseline file or an empty path deletes nothing, and Winlogon's Shell
// and Userinit values are never deleted here (IsLogonEssentialValue). A value
// that the registry ignore list names (when given) stays; its root, key and
// name ("HKEY_CURRENT_USER\Key\Name") go to leftInPlace once.
bool RemoveAutostartValuesFor(const std::string& baselineFile, const std::string& path,
                              const std::vector<TRegIgnoreList>* ignored = nullptr,
                              std::vector<std::string>* leftInPlace = nullptr);

}  // namespace norvane
