// A downloaded signature file: accepted ones keep their length and reverse order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "update/update_signature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  const auto signature = norvane::ReadSignatureFile(file);
  if (signature && (signature->size() != size || (size && signature->front() != file.back()))) __builtin_trap();
  return 0;
}
