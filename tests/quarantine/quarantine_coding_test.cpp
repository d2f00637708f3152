/*
 * Tests the quarantine coding from the bottom up. LibTomCrypt's Blowfish and RIPEMD-256 are held
 * against known answers first, so that a failure further down points at the chaining rather than
 * the library. QuarantineCoding is then compared with a separate reference coder and one recorded
 * sample, whole and in pieces, storing and restoring. The last tests hold the rules on passwords
 * and on the end of a stream.
 */
#include "quarantine/quarantine_coding.h"

#include <gtest/gtest.h>
#include <tomcrypt.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "known_sample.h"
#include "reference_coding.h"

namespace norvane {
namespace {

using testing::ReferenceRestore;
using testing::ReferenceStore;
using testing::SamplePlainBytes;

// Takes two digits a turn, so "4ef9" gives 0x4e and 0xf9. A lone digit at the end is dropped.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// High half first and in lower case, as in the expected strings. The pointer form serves the plain
// arrays that the cipher and the hash fill.
std::string ToHex(const std::uint8_t* data, std::size_t size) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    text += kHex[data[i] >> 4];
    text += kHex[data[i] & 0x0f];
  }
  return text;
}

std::string ToHex(const std::vector<std::uint8_t>& bytes) { return ToHex(bytes.data(), bytes.size()); }

// std::mt19937 gives the same sequence for a seed on every platform, so size and seed fix the
// data. A byte is the low 8 bits of one generated number.
std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

// ---- the primitives, against published vectors ----------------------------------

// Eric Young's ECB vectors and the variable-length key vectors from Bruce
// Schneier's test set; the long keys matter, the quarantine key is 32 bytes.
TEST(BlowfishKnownAnswers, PublishedVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
      {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
      {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
      {"1111111111111111", "1111111111111111", "2466dd878b963c9d"},
      {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
      {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
      {"f0e1d2c3b4a59687", "fedcba9876543210", "e87a244e2cc85e82"},
      {"f0e1d2c3b4a5968778695a4b3c2d1e0f", "fedcba9876543210", "93142887ee3be15c"},
      {"f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677", "fedcba9876543210", "05044b62fa52d080"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto key = FromHex(c.key);
    const auto plain = FromHex(c.plain);
    symmetric_key schedule;
    // A round count of 0 asks LibTomCrypt for the cipher's default. The keys here run from 8 to 24
    // bytes; without a successful setup the schedule must not be used.
    ASSERT_EQ(blowfish_setup(key.data(), static_cast<int>(key.size()), 0, &schedule), CRYPT_OK);
    std::uint8_t out[8], back[8];
    blowfish_ecb_encrypt(plain.data(), out, &schedule);
    EXPECT_EQ(ToHex(out, 8), c.cipher);
    blowfish_ecb_decrypt(out, back, &schedule);
    EXPECT_EQ(ToHex(back, 8), c.plain);
  }
}

// The vectors published with RIPEMD-256 by its authors.
TEST(Ripemd256KnownAnswers, PublishedVectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"},
      {"a", "f9333e45d857f5d90a91bab70a1eba0cfb1be4b0783c9acfcd883a9134692925"},
      {"abc", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
      {"message digest", "87e971759a1ce47a514d5c914c392c9018c7c46bc14465554afcdf54a5070c0e"},
      {"abcdefghijklmnopqrstuvwxyz", "649d3034751ea216776bf9a18acc81bc7896118a5197968782dd1fd97d8d5133"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "06fdcc7a409548aaf91368c06a6275b553e3f099bf0ea4edfd6778df89a890dd"},
  };
  // The empty message is padding alone; the 80 digits exceed one 64-byte hash block, so the state
  // has to carry over into a second one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    hash_state state;
    unsigned char digest[32];
    rmd256_init(&state);
    rmd256_process(&state, reinterpret_cast<const unsigned char*>(c.message.data()),
                   static_cast<unsigned long>(c.message.size()));
    rmd256_done(&state, digest);
    EXPECT_EQ(ToHex(digest, 32), c.digest);
  }
}

// ---- the chaining, byte for byte -------------------------------------------------

TEST(QuarantineCodingKnownAnswer, SampleFileUnderTheDefaultPassword) {
  const auto plain = SamplePlainBytes();
  // 21 bytes are two whole blocks of 8 and a tail of 5, so both the chaining and the tail handling
  // enter the known answer.
  ASSERT_EQ(plain.size(), 21u);
  EXPECT_EQ(ToHex(ReferenceStore(kDefaultQuarantinePassword, plain)), ToHex(testing::kSampleStoredBytes))
      << "the reference coder disagrees with the recorded bytes";
  EXPECT_EQ(ToHex(QuarantineCoding::CodeAll(kDefaultQuarantinePassword, CodingDirection::Store, plain)),
            ToHex(testing::kSampleStoredBytes));
  EXPECT_EQ(QuarantineCoding::CodeAll(kDefaultQuarantinePassword, CodingDirection::Restore, testing::kSampleStoredBytes),
            plain);
}

// Every length from nothing to a few blocks, so each tail length 0 to 7 and the
// feedback across several blocks are covered, in both directions.
TEST(QuarantineCoding, MatchesTheReferenceForEveryShortLength) {
  for (std::size_t size = 0; size <= 41; ++size) {
    SCOPED_TRACE(size);
    // The seed changes with the length, so a case is not just a longer cut of the one before.
    // Length 41 is five blocks and one byte.
    const auto plain = RandomBytes(size, static_cast<unsigned>(size) + 1);
    const auto stored = QuarantineCoding::CodeAll("secret", CodingDirection::Store, plain);
    EXPECT_EQ(stored.size(), size);
    EXPECT_EQ(stored, ReferenceStore("secret", plain));
    EXPECT_EQ(QuarantineCoding::CodeAll("secret", CodingDirection::Restore, stored), plain);
    EXPECT_EQ(ReferenceRestore("secret", stored), plain);
  }
}

TEST(QuarantineCoding, StreamFedInPiecesEqualsTheWholeStream) {
  const auto plain = RandomBytes(10000 + 3, 7);  // many blocks and a 3-byte tail
  const auto whole = ReferenceStore(kDefaultQuarantinePassword, plain);
  // The pieces are multiples of 8, since a call with a broken block ends the stream. With 4096 the
  // calls carry 4096, 4096 and 1811 bytes, the last being 226 blocks and the 3-byte tail.
  for (std::size_t piece : {8u, 2048u, 4096u, 4104u}) {
    SCOPED_TRACE(piece);
    auto bytes = plain;
    QuarantineCoding coding(kDefaultQuarantinePassword, CodingDirection::Store);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      coding.Code(bytes.data() + at, std::min(piece, bytes.size() - at));
    }
    EXPECT_EQ(bytes, whole);
  }
}

TEST(QuarantineCoding, ThePasswordKeysTheCopy) {
  const auto plain = SamplePlainBytes();
  const auto stored = QuarantineCoding::CodeAll(kDefaultQuarantinePassword, CodingDirection::Store, plain);
  EXPECT_NE(QuarantineCoding::CodeAll("90618358", CodingDirection::Store, plain), stored);
  // Another password still decodes without an error, just to other bytes. The coding does not
  // detect it; in the store that is left to the MD5.
  EXPECT_NE(QuarantineCoding::CodeAll("90618358", CodingDirection::Restore, stored), plain);
  EXPECT_NE(stored, plain);
}

TEST(QuarantineCoding, NothingMayFollowAShortFinalPart) {
  std::vector<std::uint8_t> bytes(16);
  QuarantineCoding coding(kDefaultQuarantinePassword, CodingDirection::Store);
  // 5 bytes are no whole block, so this call closes the stream. An empty call after it is allowed,
  // but the 8 bytes that follow are refused although they are a whole block.
  coding.Code(bytes.data(), 5);
  coding.Code(bytes.data(), 0);
  EXPECT_THROW(coding.Code(bytes.data() + 5, 8), std::logic_error);
}

}  // namespace
}  // namespace norvane
