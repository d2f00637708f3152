// MD5 (RFC 1321) written as the scanner stores it: 32 lower-case hexadecimal
// digits, most significant nibble of each byte first. Alerts, logs and the
// threat database compare these texts, so every digest goes through here.
#pragma once

#include <cstddef>
#include <string>

#include <tomcrypt.h>

namespace norvane {

// The MD5 text of zero bytes: also the answer for a file that cannot be read.
inline constexpr const char* kEmptyMd5Text = "d41d8cd98f00b204e9800998ecf8427e";

// Incremental digest. Feed accepts any length: it hands the hash at most 1 MiB
// at a time, because libtomcrypt takes an unsigned long, which is 32 bits on
// 64-bit Windows.
class Md5Digest {
 public:
  Md5Digest();
  void Feed(const void* data, std::size_t size);
  // The text of everything fed so far; the digest cannot be fed afterwards.
  std::string FinishText();

 private:
  hash_state state_;
};

std::string Md5TextOf(const void* data, std::size_t size);
std::string Md5TextOf(const std::string& bytes);

}  // namespace norvane
