// What an ignore list read from arbitrary bytes leaves alone: every file it
// names, in any letter case; every folder it names with all that lies below
// it; and nothing for an empty path. The input is read as both lists; a
// registry entry always names its own value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/path_text.h"
#include "ignore/ignore_match.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<norvane::TFileIgnoreList> files;
  norvane::ReadFileIgnoreList(text, files);
  if (norvane::IsIgnoredFile(files, "")) __builtin_trap();
  for (const norvane::TFileIgnoreList& entry : files) {
    const std::string& named = entry.IgnoredPath;
    if (norvane::EndsWith(named, ";")) {
      std::string folder = named.substr(0, named.size() - 1);
      while (!folder.empty() && folder.back() == '\\') folder.pop_back();
      if (folder.empty()) continue;
      for (const std::string& below : {folder, folder + "\\", folder + "\\x\\y.exe"})
        if (!norvane::IsIgnoredFile(files, norvane::ToLowerAscii(below))) __builtin_trap();
    } else if (!named.empty() && !norvane::IsIgnoredFile(files, norvane::ToLowerAscii(named))) {
      __builtin_trap();
    }
  }

  std::vector<norvane::TRegIgnoreList> values;
  norvane::ReadRegIgnoreList(text, values);
  for (const norvane::TRegIgnoreList& entry : values) {
    if (!norvane::IsIgnoredRegValue(values, entry.RootKeyCode, entry.KeyPath + "\\", entry.ValueName))
      __builtin_trap();
  }
  return 0;
}
