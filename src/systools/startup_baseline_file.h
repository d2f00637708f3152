// "RegBase.rgk", the startup registry baseline: the registry keys from which
// Windows starts programs, as shipped beside the executable. Line 1 holds the
// number of records; each record is a root code line, a key path line and a
// line of description that no reader looks at. Also the values listed from
// those keys and the rule that says whether a value names a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// Root codes 0..4: HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
// HKEY_USERS, HKEY_CURRENT_CONFIG.
inline constexpr int kBaselineRootCodeCount = 5;
inline bool IsBaselineRootCode(int code) { return code >= 0 && code < kBaselineRootCodeCount; }

struct BaselineRecord {
  int rootCode = 0;
  std::string keyPath;   // relative to the root
  bool operator==(const BaselineRecord& other) const {
    return rootCode == other.rootCode && keyPath == other.keyPath;
  }
};

struct StartupBaseline {
  bool countRead = false;   // the first line held the number of records
  std::vector<BaselineRecord> records;
};

// The usable records of the file's text, in file order. Lines end with CR LF
// or a bare LF. Reading stops without error at the first line that is not a
// number where one is expected (the count or a root code) and at the end of
// the text; the records read until then are kept. A record needs its root code
// and key path lines (its description may be missing at the end of the text).
// Records with a root code outside 0..4 are left out.
StartupBaseline ParseStartupBaseline(std::string_view text);

// One string value listed from a baseline key.
struct StartupF {
  int rootCode = 0;      // the record's root, 0..4
  std::string keyPath;
  std::string valueName;
  std::string data;
  bool operator==(const StartupF& other) const {
    return rootCode == other.rootCode && keyPath == other.keyPath && valueName == other.valueName &&
           data == other.data;
  }
};

// What deleting one listed value did.
enum class StartupValueDeletion {
  Deleted,
  NotThere,        // the value did not exist (its key may have been created again)
  KeyNotOpened,    // the key could neither be opened nor created
  Failed,          // the value exists and the system refused to delete it
};

// Whether a value's data names the file at path: ignoring case, the data holds
// the whole path, or the data is exactly the path's file name. An empty path or
// file name names nothing: an empty text is part of every data.
bool AutostartDataNamesFile(const std::string& data, const std::string& path);

// Winlogon's "Shell" and "Userinit" values: Windows cannot log a user on
// without them, so removing the autostart values of a file never deletes them
// (a threat named explorer.exe would otherwise take the real shell's value
// with it). They stay listed, and the user can still delete them by hand.
bool IsLogonEssentialValue(const std::string& keyPath, const std::string& valueName);

}  // namespace norvane
