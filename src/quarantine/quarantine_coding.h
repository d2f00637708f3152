// The cipher of quarantined copies. A stored copy is the source file's bytes
// transformed as one stream, same length, no header: Blowfish keyed by the
// RIPEMD-256 digest of the password, with a feedback register F that starts as
// E(FF FF FF FF FF FF FF FF) and collects every plain block.
//   storing   X -> D(X) xor F,      then F ^= X
//   restoring Y -> X = E(Y xor F),  then F ^= X
//   a final block of 1 to 7 bytes, either way: xor with the first bytes of E(F)
// Copies made by earlier versions must keep restoring, so none of this changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <tomcrypt.h>

namespace norvane {

// The password setting's value when the user never changed it.
inline constexpr const char* kDefaultQuarantinePassword = "90618357";

enum class CodingDirection { Store, Restore };

class QuarantineCoding {
 public:
  static constexpr std::size_t kBlockSize = 8;

  // The password's ANSI bytes, no terminator, are hashed into the key.
  QuarantineCoding(const std::string& password, CodingDirection direction);

  // Codes the next bytes of the stream in place. Only the last call may pass a
  // length that is not a whole number of blocks; a call after that throws
  // std::logic_error, because the stream has ended.
  void Code(std::uint8_t* data, std::size_t size);

  // The whole stream at once.
  static std::vector<std::uint8_t> CodeAll(const std::string& password, CodingDirection direction,
                                           std::vector<std::uint8_t> bytes);

 private:
  void CodeBlock(std::uint8_t* block);
  void CodeFinalPart(std::uint8_t* data, std::size_t size);

  symmetric_key key_;
  std::uint8_t feedback_[kBlockSize];
  CodingDirection direction_;
  bool ended_ = false;
};

}  // namespace norvane
