// The update list as the server sends it: any bytes read as a list or refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "update/update_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto list = norvane::ReadUpdateList(std::string(reinterpret_cast<const char*>(data), size));
  if (list && list->oldestPartialSerial < 0) __builtin_trap();
  return 0;
}
