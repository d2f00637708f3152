#include "update/update_signature.h"

#include <algorithm>

namespace norvane {

std::optional<std::vector<std::uint8_t>> ReadSignatureFile(const std::vector<std::uint8_t>& file) {
  if (file.size() < kMinSignatureBytes || file.size() > kMaxSignatureBytes) return std::nullopt;
  // An RSA signature is a number below its modulus, written in the modulus's
  // length: all zero cannot be one (and would verify nothing).
  if (std::all_of(file.begin(), file.end(), [](std::uint8_t b) { return b == 0; })) return std::nullopt;
  return std::vector<std::uint8_t>(file.rbegin(), file.rend());
}

}  // namespace norvane
