// The quarantine cipher worked out straight from its definition, one whole
// buffer at a time, with libtomcrypt's single-block Blowfish. Kept apart from
// the production coder so that each checks the other.
#pragma once

#include <tomcrypt.h>

#include <cstdint>
#include <string>
#include <vector>

namespace norvane::testing {

struct ReferenceKey {
  symmetric_key blowfish;
  std::uint8_t startFeedback[8];

  explicit ReferenceKey(const std::string& password) {
    unsigned char digest[32];
    hash_state hash;
    rmd256_init(&hash);
    rmd256_process(&hash, reinterpret_cast<const unsigned char*>(password.data()),
                   static_cast<unsigned long>(password.size()));
    rmd256_done(&hash, digest);
    blowfish_setup(digest, 32, 0, &blowfish);
    const std::uint8_t allOnes[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    blowfish_ecb_encrypt(allOnes, startFeedback, &blowfish);
  }
};

// Storing: C[i] = D(P[i]) ^ F, F ^= P[i]; a short tail is P ^ E(F).
inline std::vector<std::uint8_t> ReferenceStore(const std::string& password, const std::vector<std::uint8_t>& plain) {
  ReferenceKey key(password);
  std::uint8_t f[8];
  for (int j = 0; j < 8; ++j) f[j] = key.startFeedback[j];
  std::vector<std::uint8_t> coded(plain.size());
  std::size_t i = 0;
  for (; i + 8 <= plain.size(); i += 8) {
    std::uint8_t decrypted[8];
    blowfish_ecb_decrypt(&plain[i], decrypted, &key.blowfish);
    for (int j = 0; j < 8; ++j) coded[i + j] = decrypted[j] ^ f[j];
    for (int j = 0; j < 8; ++j) f[j] ^= plain[i + j];
  }
  std::uint8_t mask[8];
  blowfish_ecb_encrypt(f, mask, &key.blowfish);
  for (std::size_t j = 0; i + j < plain.size(); ++j) coded[i + j] = plain[i + j] ^ mask[j];
  return coded;
}

// Restoring: P[i] = E(C[i] ^ F), F ^= P[i]; a short tail is C ^ E(F).
inline std::vector<std::uint8_t> ReferenceRestore(const std::string& password, const std::vector<std::uint8_t>& coded) {
  ReferenceKey key(password);
  std::uint8_t f[8];
  for (int j = 0; j < 8; ++j) f[j] = key.startFeedback[j];
  std::vector<std::uint8_t> plain(coded.size());
  std::size_t i = 0;
  for (; i + 8 <= coded.size(); i += 8) {
    std::uint8_t in[8];
    for (int j = 0; j < 8; ++j) in[j] = coded[i + j] ^ f[j];
    blowfish_ecb_encrypt(in, &plain[i], &key.blowfish);
    for (int j = 0; j < 8; ++j) f[j] ^= plain[i + j];
  }
  std::uint8_t mask[8];
  blowfish_ecb_encrypt(f, mask, &key.blowfish);
  for (std::size_t j = 0; i + j < coded.size(); ++j) plain[i + j] = coded[i + j] ^ mask[j];
  return plain;
}

}  // namespace norvane::testing
