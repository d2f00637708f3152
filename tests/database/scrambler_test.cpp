#include "database/scrambler.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace norvane {
namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

TEST(Scrambler, KnownAnswerFromTheDefinition) {
  // With multiplier 256 the next state's high byte is the fed-back byte itself,
  // which makes the expected output easy to work out by hand:
  // 'A'^0x01, 'B'^('A'+0x00), 'C'^('B'+0x00).
  const ScramblerKey key{0x100, 0, 0x0100};
  const std::uint8_t plain[] = {'A', 'B', 'C'};
  std::uint8_t coded[3];
  ASSERT_TRUE(EncodeBuffer(plain, 3, coded, key, 3));
  EXPECT_EQ(coded[0], 0x40);
  EXPECT_EQ(coded[1], 0x03);
  EXPECT_EQ(coded[2], 0x01);
}

TEST(Scrambler, KnownAnswerWithTheDataFileKey) {
  // The expected bytes come from this independent computation of the scrambler,
  // not from the code under test (python3):
  //   M, A, R = 0x6F2D, 0x3A9B, 0xC4E1
  //   out = []
  //   for p in b"_end\r\n\x00\xff":
  //       out.append(p ^ (R >> 8))
  //       R = (((p + (R & 0xFF)) & 0xFF) * M + A) % 65536
  //   print(", ".join("0x%02X" % b for b in out))
  // By hand for the first two: '_' ^ 0xC4 = 0x9B; then R = (0x40 * 0x6F2D + 0x3A9B)
  // mod 65536 = 0x05DB, and 'e' ^ 0x05 = 0x60.
  const std::uint8_t plain[] = {'_', 'e', 'n', 'd', '\r', '\n', 0x00, 0xFF};
  const std::uint8_t expected[] = {0x9B, 0x60, 0x6B, 0x8A, 0x46, 0xB2, 0x8F, 0x9B};
  ASSERT_EQ(DataFileKey.multiplier, 0x6F2D);
  ASSERT_EQ(DataFileKey.increment, 0x3A9B);
  ASSERT_EQ(DataFileKey.initialState, 0xC4E1);
  std::uint8_t coded[8];
  ASSERT_TRUE(EncodeBuffer(plain, 8, coded, DataFileKey, 8));
  EXPECT_EQ(std::vector<std::uint8_t>(coded, coded + 8), std::vector<std::uint8_t>(expected, expected + 8));
  std::uint8_t decoded[8];
  ASSERT_TRUE(DecodeBuffer(expected, 8, decoded, DataFileKey, 8));
  EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + 8), std::vector<std::uint8_t>(plain, plain + 8));
}

TEST(Scrambler, DecodeUndoesEncodeForEveryLengthAndInPlace) {
  for (std::size_t n : {0u, 1u, 2u, 35u, 255u, 4096u, 100003u}) {
    const auto plain = RandomBytes(n, static_cast<unsigned>(n));
    std::vector<std::uint8_t> coded(n);
    ASSERT_TRUE(EncodeBuffer(plain.data(), n, coded.data(), DataFileKey, n));
    if (n > 0) {
      EXPECT_EQ(coded[0], plain[0] ^ (DataFileKey.initialState >> 8)) << "first byte uses the initial state";
    }
    std::vector<std::uint8_t> decoded = coded;
    ASSERT_TRUE(DecodeBuffer(decoded.data(), n, decoded.data(), DataFileKey, n));
    EXPECT_EQ(decoded, plain) << "length " << n;
  }
}

TEST(Scrambler, LengthMismatchWritesNothing) {
  const std::vector<std::uint8_t> source = {1, 2, 3, 4};
  std::vector<std::uint8_t> destination = {9, 9, 9};
  EXPECT_FALSE(EncodeBuffer(source.data(), 4, destination.data(), DataFileKey, 3));
  EXPECT_FALSE(DecodeBuffer(source.data(), 4, destination.data(), DataFileKey, 3));
  EXPECT_EQ(destination, (std::vector<std::uint8_t>{9, 9, 9}));
  EXPECT_TRUE(DecodeBuffer(nullptr, 0, nullptr, DataFileKey, 0));
}

TEST(Scrambler, FeedbackUsesThePlainByteInBothDirections) {
  // Flipping one coded byte garbles the rest of a decode: the state follows the
  // plain text, not the coded bytes.
  const auto plain = RandomBytes(64, 7);
  std::vector<std::uint8_t> coded(64);
  EncodeBuffer(plain.data(), 64, coded.data(), DataFileKey, 64);
  coded[10] ^= 0x55;
  std::vector<std::uint8_t> decoded(64);
  DecodeBuffer(coded.data(), 64, decoded.data(), DataFileKey, 64);
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 10, decoded.begin()));
  EXPECT_NE(decoded[10], plain[10]);
}

}  // namespace
}  // namespace norvane
