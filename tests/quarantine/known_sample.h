// A fixed file and its stored form under the default password: 2 whole blocks
// and a 5-byte tail. The coded bytes were worked out with the reference coder
// (reference_coding.h) and are checked against it on every platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvane::testing {

inline const std::string kSamplePlainText = "Quarantined sample.\r\n";

inline const std::vector<std::uint8_t> kSampleStoredBytes = {
    0xa0, 0xc8, 0x40, 0x7d, 0xcf, 0xfb, 0xd7, 0x05,
    0xdb, 0xfd, 0x1c, 0x34, 0x6b, 0x68, 0xe5, 0x1f,
    0x79, 0x89, 0x52, 0x48, 0xe4,
};

inline std::vector<std::uint8_t> SamplePlainBytes() {
  return std::vector<std::uint8_t>(kSamplePlainText.begin(), kSamplePlainText.end());
}

}  // namespace norvane::testing
