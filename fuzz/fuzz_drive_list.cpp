// The full scan's drive list text from arbitrary bytes: the roots it names
// never hold the separator or are empty, and written back and read again they
// are the same roots.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scan/full_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> roots = norvane::ParseDriveList(text);
  if (roots.size() > size) __builtin_trap();
  for (const std::string& root : roots)
    if (root.empty() || root.find(';') != std::string::npos) __builtin_trap();
  if (norvane::ParseDriveList(norvane::MakeDriveList(roots)) != roots) __builtin_trap();
  return 0;
}
