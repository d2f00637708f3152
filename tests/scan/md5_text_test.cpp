/*
 * Checks the MD5 text against known digests, then checks that data fed in pieces gives the same
 * text as data digested in one call.
 */
#include "scan/md5_text.h"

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
  // The 17 extra bytes make the length a multiple of neither 1 MiB nor MD5's 64-byte block, so a
  // remainder is left at the end.
  const std::string big(3 * 1024 * 1024 + 17, 'a');
  Md5Digest pieces;
  // Five bytes first put the later pieces out of step with the 64-byte blocks. The pieces are 5,
  // 2097152 and 1048588 bytes, 3145745 in all.
  pieces.Feed(big.data(), 5);
  pieces.Feed(big.data() + 5, 2 * 1024 * 1024);
  pieces.Feed(big.data() + 5 + 2 * 1024 * 1024, big.size() - 5 - 2 * 1024 * 1024);
  EXPECT_EQ(pieces.FinishText(), Md5TextOf(big));
}

}  // namespace
}  // namespace norvane
