// Plain text straight into the line reader: no input may make it loop or overrun.
#include <cstddef>
#include <cstdint>

#include "database/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  norvane::DatabaseStream stream;
  stream.Assign(std::vector<std::uint8_t>(data, data + size));
  std::size_t lines = 0;
  while (norvane::ReadDbLine(stream) != "_end") {
    if (++lines > size + 1) __builtin_trap();  // every line consumes at least one byte
  }
  return 0;
}
