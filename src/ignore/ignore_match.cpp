/*
 * Answers whether a path or registry value is covered by a list, scanning the entries in order and
 * stopping at the first match. Trailing backslashes are dropped from folders and registry keys on
 * both sides, so "Software\X\" and "Software\X" name the same key.
 */
#include "ignore/ignore_match.h"

#include "base/path_text.h"

namespace norvane {
namespace {

std::string WithoutTrailingBackslashes(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

bool IsIgnoredFile(const std::vector<TFileIgnoreList>& entries, const std::string& path) {
  if (path.empty()) return false;
  const std::string lowerPath = ToLowerAscii(path);
  for (const TFileIgnoreList& entry : entries) {
    if (EndsWith(entry.IgnoredPath, ";")) {
      // "C:\;" holds the whole drive: the folder is compared without its backslash.
      const std::string folder =
          ToLowerAscii(WithoutTrailingBackslashes(entry.IgnoredPath.substr(0, entry.IgnoredPath.size() - 1)));
      // An entry of just ";" or "\;" ends up here. Going on would compare with a lone backslash,
      // which every UNC path starts with.
      if (folder.empty()) continue;
      // The added backslash keeps "C:\Game" from covering "C:\Games\x.exe".
      if (WithoutTrailingBackslashes(lowerPath) == folder || StartsWith(lowerPath, folder + "\\")) return true;
    } else if (!entry.IgnoredPath.empty() && EqualsIgnoringCase(entry.IgnoredPath, path)) {
      return true;
    }
  }
  return false;
}

bool IsIgnoredRegValue(const std::vector<TRegIgnoreList>& entries, int rootCode, const std::string& keyPath,
                       const std::string& valueName) {
  const std::string key = WithoutTrailingBackslashes(keyPath);
  for (const TRegIgnoreList& entry : entries) {
    if (entry.RootKeyCode == rootCode && EqualsIgnoringCase(WithoutTrailingBackslashes(entry.KeyPath), key) &&
        EqualsIgnoringCase(entry.ValueName, valueName))
      return true;
  }
  return false;
}

}  // namespace norvane
