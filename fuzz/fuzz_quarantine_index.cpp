// "Quarantine.info" from arbitrary bytes: the parse must hold, and a parsed
// index written out and read again must come back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "quarantine/quarantine_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto entries = norvane::ParseQuarantineIndex(text);
  if (entries.size() > size / 5 + 1) __builtin_trap();  // an entry takes at least one byte of the text
  // A parsed field never holds an LF, so it survives being written and read.
  if (norvane::ParseQuarantineIndex(norvane::FormatQuarantineIndex(entries)) != entries) __builtin_trap();
  return 0;
}
