// A quarantined copy from arbitrary bytes. The first byte picks the block
// count of each call, so the stream is coded in pieces as the store reads it;
// the second byte picks the password's length. Coding in pieces gives what
// coding at once gives, either way, and restoring a stored copy gives back the
// bytes that went in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quarantine/quarantine_coding.h"

namespace {

std::vector<std::uint8_t> InPieces(const std::string& password, norvane::CodingDirection direction,
                                   std::vector<std::uint8_t> bytes, std::size_t pieceBlocks) {
  norvane::QuarantineCoding coding(password, direction);
  const std::size_t piece = pieceBlocks * norvane::QuarantineCoding::kBlockSize;
  std::size_t at = 0;
  for (; bytes.size() - at > piece; at += piece) coding.Code(bytes.data() + at, piece);
  coding.Code(bytes.data() + at, bytes.size() - at);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t pieceBlocks = data[0] % 7 + 1;
  const std::size_t passwordLength = std::min<std::size_t>(data[1] % 40, size - 2);
  const std::string password(reinterpret_cast<const char*>(data) + 2, passwordLength);
  const std::vector<std::uint8_t> bytes(data + 2 + passwordLength, data + size);

  using norvane::CodingDirection;
  using norvane::QuarantineCoding;
  const std::vector<std::uint8_t> restored = QuarantineCoding::CodeAll(password, CodingDirection::Restore, bytes);
  if (restored.size() != bytes.size()) __builtin_trap();
  if (InPieces(password, CodingDirection::Restore, bytes, pieceBlocks) != restored) __builtin_trap();

  const std::vector<std::uint8_t> stored = QuarantineCoding::CodeAll(password, CodingDirection::Store, bytes);
  if (InPieces(password, CodingDirection::Store, bytes, pieceBlocks) != stored) __builtin_trap();
  if (QuarantineCoding::CodeAll(password, CodingDirection::Restore, stored) != bytes) __builtin_trap();
  return 0;
}
