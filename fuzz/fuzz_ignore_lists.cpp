// "FileIgnoreL.fil" and "RegIgnoreL.fil" from arbitrary bytes: both readers
// must hold, never make more entries than the text has lines, and what they
// read must save and read back to the same entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ignore/ignore_lists.h"

namespace {

template <typename Entry, typename Read, typename Text>
void Check(const std::string& text, Read read, Text written) {
  std::vector<Entry> entries;
  const bool complete = read(text, entries);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (entries.size() > lines) __builtin_trap();
  if (!complete) return;
  // A text field never holds a line break, so a complete read saves and reads back whole.
  std::vector<Entry> again;
  if (!read(written(entries), again) || again != entries) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Check<norvane::TFileIgnoreList>(text, norvane::ReadFileIgnoreList, norvane::FileIgnoreListText);
  Check<norvane::TRegIgnoreList>(text, norvane::ReadRegIgnoreList, norvane::RegIgnoreListText);
  return 0;
}
