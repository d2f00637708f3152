/*
 * Encoding and decoding run through the same states, since both feed NextState the plain byte.
 * Each call starts afresh from initialState, so a buffer encoded in one call must be decoded from
 * its first byte.
 */
#include "database/scrambler.h"

namespace norvane {

const ScramblerKey DataFileKey = {0x6F2D, 0x3A9B, 0xC4E1};

namespace {

// Only the low byte of the old state is carried on, and the sum wraps at 256: plain 0x03 with a
// state ending in 0xFF gives fed 0x02.
std::uint16_t NextState(std::uint16_t state, std::uint8_t plain, const ScramblerKey& key) {
  const unsigned fed = (plain + (state & 0xFFu)) & 0xFFu;
  return static_cast<std::uint16_t>(fed * key.multiplier + key.increment);
}

}  // namespace

bool EncodeBuffer(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* destination,
                  const ScramblerKey& key, std::size_t destinationLength) {
  if (sourceLength != destinationLength) return false;
  std::uint16_t state = key.initialState;
  for (std::size_t i = 0; i < sourceLength; ++i) {
    // Kept in a local because writing destination[i] overwrites source[i] when the buffers are the
    // same.
    const std::uint8_t plain = source[i];
    destination[i] = static_cast<std::uint8_t>(plain ^ (state >> 8));
    state = NextState(state, plain, key);
  }
  return true;
}

bool DecodeBuffer(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* destination,
                  const ScramblerKey& key, std::size_t destinationLength) {
  if (sourceLength != destinationLength) return false;
  std::uint16_t state = key.initialState;
  for (std::size_t i = 0; i < sourceLength; ++i) {
    const std::uint8_t plain = static_cast<std::uint8_t>(source[i] ^ (state >> 8));
    destination[i] = plain;
    state = NextState(state, plain, key);
  }
  return true;
}

}  // namespace norvane
