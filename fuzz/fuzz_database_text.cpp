// The text form of a database or an update, as its producer hands it to nvdb,
// from arbitrary bytes: it is refused with a line-numbered error or becomes a
// plain text that meets the format and turns back into the same lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/database_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = norvane::SplitDataTextLines(text);
  std::vector<std::uint8_t> plain;
  try {
    plain = norvane::DatabaseTextToPlain(text);
  } catch (const norvane::DatabaseTextError& error) {
    if (error.line() < 0 || static_cast<std::size_t>(error.line()) > lines.size() + 1) __builtin_trap();
    return 0;
  }
  if (norvane::SplitDataTextLines(norvane::PlainToDatabaseText(plain)) != lines) __builtin_trap();
  return 0;
}
