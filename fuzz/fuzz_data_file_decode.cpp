// Any file image: decode, maybe decompress (refusing a damaged stream), then
// read every line.
#include <cstddef>
#include <cstdint>

#include "database/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  norvane::DatabaseStream stream;
  try {
    stream.Assign(norvane::DecodeDataFileImage(std::vector<std::uint8_t>(data, data + size)));
  } catch (const norvane::DamagedDataFileError&) {
    return 0;  // refused: a damaged stream is never read
  }
  norvane::ReadDbHeader(stream, "Error");
  while (norvane::ReadDbLine(stream) != "_end") {
  }
  return 0;
}
