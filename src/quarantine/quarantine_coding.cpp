/*
 * Turns a password into a Blowfish key and codes a byte stream in place, eight bytes at a time.
 * Key and feedback live in the object and carry over from call to call, so one object serves one
 * stream in one direction, fed in order from its first byte.
 */
#include "quarantine/quarantine_coding.h"

#include <stdexcept>

namespace norvane {

QuarantineCoding::QuarantineCoding(const std::string& password, CodingDirection direction)
    : direction_(direction) {
  unsigned char digest[32];
  hash_state hash;
  rmd256_init(&hash);
  rmd256_process(&hash, reinterpret_cast<const unsigned char*>(password.data()),
                 static_cast<unsigned long>(password.size()));
  rmd256_done(&hash, digest);
  if (blowfish_setup(digest, sizeof digest, 16, &key_) != CRYPT_OK) {
    throw std::runtime_error("Blowfish key setup failed");
  }
  std::uint8_t ones[kBlockSize];
  for (auto& b : ones) b = 0xFF;
  blowfish_ecb_encrypt(ones, feedback_, &key_);
}

void QuarantineCoding::CodeBlock(std::uint8_t* block) {
  std::uint8_t out[kBlockSize];
  if (direction_ == CodingDirection::Store) {
    blowfish_ecb_decrypt(block, out, &key_);
    for (std::size_t i = 0; i < kBlockSize; ++i) {
      // block still holds the plain bytes here, which the feedback needs; that is why the result
      // goes to out first.
      out[i] ^= feedback_[i];
      feedback_[i] ^= block[i];
    }
  } else {
    for (std::size_t i = 0; i < kBlockSize; ++i) block[i] ^= feedback_[i];
    blowfish_ecb_encrypt(block, out, &key_);
    // After decoding, out is the plain block, so both directions collect the same bytes and their
    // feedback stays in step.
    for (std::size_t i = 0; i < kBlockSize; ++i) feedback_[i] ^= out[i];
  }
  for (std::size_t i = 0; i < kBlockSize; ++i) block[i] = out[i];
}

// Xor undoes itself and the feedback is equal on both sides, so this needs no direction.
void QuarantineCoding::CodeFinalPart(std::uint8_t* data, std::size_t size) {
  std::uint8_t mask[kBlockSize];
  blowfish_ecb_encrypt(feedback_, mask, &key_);
  for (std::size_t i = 0; i < size; ++i) data[i] ^= mask[i];
}

void QuarantineCoding::Code(std::uint8_t* data, std::size_t size) {
  if (ended_ && size > 0) throw std::logic_error("quarantine coding: data after the final part");
  // For size 4099, whole is 4096: 512 blocks go through CodeBlock and the 3 bytes left end the
  // stream.
  const std::size_t whole = size - size % kBlockSize;
  for (std::size_t at = 0; at < whole; at += kBlockSize) CodeBlock(data + at);
  if (whole < size) {
    CodeFinalPart(data + whole, size - whole);
    ended_ = true;
  }
}

std::vector<std::uint8_t> QuarantineCoding::CodeAll(const std::string& password, CodingDirection direction,
                                                    std::vector<std::uint8_t> bytes) {
  QuarantineCoding coding(password, direction);
  coding.Code(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace norvane
