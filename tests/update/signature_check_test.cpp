// The maker-key check through CryptoAPI under Wine, against signatures openssl
// made for this run (with_update_server.sh).
#include "update/signature_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include "update/maker_key.h"
#include "update_server_fixture.h"

namespace norvane::testing {
namespace {

// Loads a database file and its signature from the "full" tree as the valid pair. The tests then
// spoil one input at a time, so a refusal can be put down to that input.
class SignatureCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    RequireServer();
    data = ReadFileBytes(TreeFile("full", "files2.htm"));
    signature = ReadFileBytes(TreeFile("full", "files2.sig"));
    ASSERT_FALSE(data.empty());
    // 256 bytes are 2048 bits, the size of a signature made with a 2048-bit RSA key.
    ASSERT_EQ(signature.size(), 256u);
  }
  std::vector<std::uint8_t> data, signature;
};

TEST_F(SignatureCheck, AcceptsTheMakersSignatureOnly) {
  EXPECT_TRUE(SignatureMatches(data, signature, MakerKey()));

  auto changed = data;
  // Flipping a single bit in the middle leaves the length as it was, so only the content can cause
  // the refusal.
  changed[changed.size() / 2] ^= 1;
  EXPECT_FALSE(SignatureMatches(changed, signature, MakerKey())) << "one changed byte";
  auto longer = data;
  longer.push_back(0);
  EXPECT_FALSE(SignatureMatches(longer, signature, MakerKey())) << "one added byte";
  auto badSignature = signature;
  badSignature[0] ^= 0x80;
  EXPECT_FALSE(SignatureMatches(data, badSignature, MakerKey()));
  EXPECT_FALSE(SignatureMatches(data, ReadFileBytes(TreeFile("badsig", "files2.sig")), MakerKey()))
      << "a stranger's signature";
  EXPECT_FALSE(SignatureMatches(data, signature, ReadFileBytes(WorkFile("stranger.der"))));
  // MakerKey() is the key made for this run, while BuiltInMakerKey() is the one compiled into the
  // program. The two must stay different, or test signatures would pass for release ones.
  EXPECT_FALSE(SignatureMatches(data, signature, BuiltInMakerKey())) << "the test key is not the release key";
}

TEST_F(SignatureCheck, KeysAndSignaturesThatCannotBeTrustedVerifyNothing) {
  EXPECT_FALSE(SignatureMatches(data, signature, {})) << "no key";
  EXPECT_FALSE(SignatureMatches(data, signature, std::vector<std::uint8_t>(300, 0x30))) << "not DER";
  EXPECT_FALSE(SignatureMatches(data, {}, MakerKey())) << "no signature";
  // A 1024-bit key with its own valid signature: too short to be trusted.
  EXPECT_FALSE(SignatureMatches(data, ReadFileBytes(WorkFile("weak.sig")), ReadFileBytes(WorkFile("weak.der"))));
}

TEST_F(SignatureCheck, FilesOnDiskAndTheKeySetting) {
  EXPECT_TRUE(FileSignatureMatches(TreeFile("full", "files2.htm"), TreeFile("full", "files2.sig"), MakerKey()));
  EXPECT_FALSE(FileSignatureMatches(TreeFile("full", "files2.htm"), TreeFile("unsigned", "files2.sig"), MakerKey()))
      << "a missing signature file";
  // The signature belongs to the complete file, so the version from the "cut" tree must not match
  // it.
  EXPECT_FALSE(FileSignatureMatches(TreeFile("cut", "files2.htm"), TreeFile("full", "files2.sig"), MakerKey()));

  EXPECT_EQ(MakerKeyFor("", "C:\\nowhere\\"), BuiltInMakerKey());
  EXPECT_EQ(MakerKeyFor("maker.der", WorkFile("")), MakerKey()) << "relative to the program folder";
  // A full path wins over the folder, which is why a folder that does not hold the key does no
  // harm here.
  EXPECT_EQ(MakerKeyFor(WorkFile("maker.der"), "C:\\nowhere\\"), MakerKey()) << "or a full path";
  // A key file that is named but missing gives an empty key, and an empty key verifies nothing, as
  // the test above shows. A mistyped setting therefore refuses updates and does not quietly switch
  // to another key.
  EXPECT_TRUE(MakerKeyFor("missing.der", WorkFile("")).empty()) << "never the built-in key instead";
}

}  // namespace
}  // namespace norvane::testing
