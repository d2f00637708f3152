// Any file image: decode, maybe decompress, then read every line.
#include <cstddef>
#include <cstdint>

#include "database/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  norvane::DatabaseStream stream;
  stream.Assign(norvane::DecodeDataFileImage(std::vector<std::uint8_t>(data, data + size)));
  norvane::ReadDbHeader(stream, "Error");
  while (norvane::ReadDbLine(stream) != "_end") {
  }
  return 0;
}
