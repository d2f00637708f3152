// The stream scrambler every data file is stored with (databases, updates,
// language files): a byte-wise XOR with the high byte of a 16-bit state that is
// fed back with the plain byte. Not a cipher; it keeps data files opaque.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

struct ScramblerKey {
  std::uint16_t multiplier;
  std::uint16_t increment;
  std::uint16_t initialState;
};

// The one key set of every data file, shared with whoever produces them (nvdb).
extern const ScramblerKey DataFileKey;

// Both return false, writing nothing, when the two lengths differ. Source and
// destination may be the same buffer.
bool EncodeBuffer(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* destination,
                  const ScramblerKey& key, std::size_t destinationLength);
bool DecodeBuffer(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* destination,
                  const ScramblerKey& key, std::size_t destinationLength);

}  // namespace norvane
