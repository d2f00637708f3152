/*
 * Runs bytes through libtomcrypt's MD5 state and writes the result as text. Md5TextOf is the
 * one-shot form of the same sequence: construct, feed, finish once.
 */
#include "scan/md5_text.h"

namespace norvane {

namespace {
constexpr std::size_t kChunk = 1u << 20;
}

Md5Digest::Md5Digest() { md5_init(&state_); }

void Md5Digest::Feed(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const std::size_t n = size < kChunk ? size : kChunk;
    md5_process(&state_, bytes, static_cast<unsigned long>(n));
    bytes += n;
    size -= n;
  }
}

std::string Md5Digest::FinishText() {
  unsigned char digest[16];
  md5_done(&state_, digest);
  static const char kHex[] = "0123456789abcdef";
  std::string text(32, '0');
  for (int i = 0; i < 16; ++i) {
    // The high half of the byte comes first: 0x4f gives '4' from the shift and 'f' from the mask.
    text[2 * i] = kHex[digest[i] >> 4];
    text[2 * i + 1] = kHex[digest[i] & 0x0f];
  }
  return text;
}

std::string Md5TextOf(const void* data, std::size_t size) {
  Md5Digest digest;
  digest.Feed(data, size);
  return digest.FinishText();
}

std::string Md5TextOf(const std::string& bytes) { return Md5TextOf(bytes.data(), bytes.size()); }

}  // namespace norvane
