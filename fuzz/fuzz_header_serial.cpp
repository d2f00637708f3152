// The serial of a header line, local or from the list: never negative, and the
// partial-series rule never offers parts below an unknown serial.
#include <cstddef>
#include <cstdint>
#include <string>

#include "update/update_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const long long serial = norvane::UpdateSerialOf(line);
  if (serial < 0) __builtin_trap();
  if (norvane::UsesPartialSeries(0, serial, 1)) __builtin_trap();
  return 0;
}
