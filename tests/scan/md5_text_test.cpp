#include "scan/md5_text.h"
#include "scan/background_md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace norvane {
namespace {

TEST(Md5Text, Rfc1321TestSuite) {
  struct Case { const char* input; const char* md5; } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5TextOf(std::string(c.input)), c.md5) << '"' << c.input << '"';
  EXPECT_STREQ(kEmptyMd5Text, "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5Text, DataLargerThanOneChunkIsDigestedWhole) {
  // A million "a": more than the 1 MiB the hash is fed at a time.
  EXPECT_EQ(Md5TextOf(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
  const std::string big(3 * 1024 * 1024 + 17, 'a');
  Md5Digest pieces;
  pieces.Feed(big.data(), 5);
  pieces.Feed(big.data() + 5, 2 * 1024 * 1024);
  pieces.Feed(big.data() + 5 + 2 * 1024 * 1024, big.size() - 5 - 2 * 1024 * 1024);
  EXPECT_EQ(pieces.FinishText(), Md5TextOf(big));
}

TEST(Md5Text, ABackgroundDigestGivesTheSameTextAsOneFedInPlace) {
  constexpr std::size_t kBatch = BackgroundMd5Digest::kBatchSize;
  struct Case { std::size_t size; std::size_t piece; } cases[] = {
      {0, 1},                       // nothing: no batch, no thread
      {kBatch - 1, 4096},           // all on the caller's thread
      {kBatch, 4096},               // exactly one batch, handed over
      {3 * kBatch + 17, 4096},      // several batches and a rest
      {2 * kBatch + 5, 1000003},    // pieces that straddle the batches
      {kBatch + 1, 3 * kBatch},     // one piece larger than a batch
  };
  for (const Case& c : cases) {
    std::string bytes(c.size, '\0');
    for (std::size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<char>((i * 31 + i / 977) & 0xff);
    BackgroundMd5Digest digest;
    for (std::size_t at = 0; at < c.size; at += c.piece) digest.Feed(bytes.data() + at, std::min(c.piece, c.size - at));
    EXPECT_EQ(digest.FinishText(), Md5TextOf(bytes)) << c.size << " bytes in pieces of " << c.piece;
  }
}

TEST(Md5Text, ABackgroundDigestLeftUnfinishedEndsItsThread) {
  const std::string bytes(3 * BackgroundMd5Digest::kBatchSize, 'x');
  BackgroundMd5Digest digest;
  digest.Feed(bytes.data(), bytes.size());
}   // would hang here if the worker were not stopped

}  // namespace
}  // namespace norvane
