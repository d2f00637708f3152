#include "database/bzip2_blocks.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bzip2_fixtures.h"
#include "database/bzip2_payload.h"

namespace norvane {
namespace {

using testing::Bzip2Compress;

// The most text a block of size digit 1 holds when no byte repeats and the
// whole text is compressed in one call: libbz2 ends a block at 100,000 less 19
// bytes and takes the one byte it holds back into it when the text ends there.
constexpr std::size_t kDigitOneBlockText = 99982;

// Text in which no byte follows one like it, so that libbz2's run coding
// leaves it as it is and blocks end at known lengths. alphabet sets how well it packs.
std::vector<std::uint8_t> TextWithoutRuns(std::size_t size, unsigned alphabet, unsigned seed = 16) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> text(size);
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t c = static_cast<std::uint8_t>('!' + rng() % alphabet);
    if (i > 0 && c == text[i - 1]) c = static_cast<std::uint8_t>(c + 1);
    text[i] = c;
  }
  return text;
}

// Runs of one byte, 1 to 60 long: libbz2 codes runs of 4 or more shorter
// before it makes blocks of them.
std::vector<std::uint8_t> TextWithRuns(std::size_t size) {
  std::mt19937 rng(4);
  std::vector<std::uint8_t> text;
  while (text.size() < size) text.insert(text.end(), 1 + rng() % 60, static_cast<std::uint8_t>('a' + rng() % 26));
  text.resize(size);
  return text;
}

void PutBits(std::vector<std::uint8_t>& data, std::uint64_t bit, std::uint64_t value, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    const std::uint64_t at = bit + i;
    const auto mask = static_cast<std::uint8_t>(0x80u >> (at % 8));
    if (value >> (count - 1 - i) & 1) {
      data[at / 8] |= mask;
    } else {
      data[at / 8] &= static_cast<std::uint8_t>(~mask);
    }
  }
}

std::uint32_t StoredStreamCrc(const std::vector<std::uint8_t>& stream, const Bzip2BlockMap& map) {
  std::uint32_t crc = 0;
  for (unsigned i = 0; i < 32; ++i) {
    const std::uint64_t at = map.endBit + 48 + i;
    crc = crc << 1 | (stream[at / 8] >> (7 - at % 8) & 1);
  }
  return crc;
}

std::string SerialProblem(const std::vector<std::uint8_t>& stream, std::size_t limit,
                          std::vector<std::uint8_t>* text = nullptr) {
  std::vector<std::uint8_t> out;
  const std::string problem = DecompressWholeStream(stream, limit, out);
  if (text != nullptr) *text = out;
  return problem;
}

// ---- finding the marks ----------------------------------------------------------

TEST(FindBzip2Marks, AtEveryShiftAndUpToTheLastBit) {
  const std::size_t size = 40;
  const std::uint64_t lastStart = size * 8 - 48;
  for (std::uint64_t bit : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3},
                            std::uint64_t{4}, std::uint64_t{5}, std::uint64_t{6}, std::uint64_t{7},
                            std::uint64_t{77}, lastStart - 1, lastStart}) {
    std::vector<std::uint8_t> data(size, 0);
    PutBits(data, bit, kBzip2BlockMark, 48);
    EXPECT_EQ(FindBzip2Marks(data.data(), size, kBzip2BlockMark, 0, size * 8), std::vector<std::uint64_t>{bit})
        << "mark at bit " << bit;
    EXPECT_TRUE(FindBzip2Marks(data.data(), size, kBzip2EndMark, 0, size * 8).empty()) << bit;
    // The range is half open, and a mark must lie in it whole.
    EXPECT_EQ(FindBzip2Marks(data.data(), size, kBzip2BlockMark, bit, bit + 48).size(), 1u) << bit;
    EXPECT_TRUE(FindBzip2Marks(data.data(), size, kBzip2BlockMark, bit + 1, size * 8).empty()) << bit;
    EXPECT_TRUE(FindBzip2Marks(data.data(), size, kBzip2BlockMark, 0, bit + 47).empty()) << bit;
  }
}

TEST(FindBzip2Marks, EveryMarkOfAStreamInOrder) {
  std::vector<std::uint8_t> data(64, 0xFF);
  const std::vector<std::uint64_t> bits{3, 60, 125, 200, 456};
  for (std::uint64_t bit : bits) PutBits(data, bit, kBzip2BlockMark, 48);
  EXPECT_EQ(FindBzip2Marks(data.data(), data.size(), kBzip2BlockMark, 0, 512), bits);
  EXPECT_TRUE(FindBzip2Marks(data.data(), 0, kBzip2BlockMark, 0, 512).empty());
}

TEST(CombineBlockCrcs, RotatesLeftThenAddsEachBlock) {
  struct Case { std::vector<std::uint32_t> crcs; std::uint32_t combined; } cases[] = {
      {{}, 0},
      {{0x12345678}, 0x12345678},
      {{1, 1}, 3},
      {{0x80000000, 0}, 1},
      {{0x80000001, 2, 4}, (((0x80000001u << 1 | 1) ^ 2) << 1) ^ 4},
  };
  for (const auto& c : cases) EXPECT_EQ(CombineBlockCrcs(c.crcs), c.combined);
}

// ---- mapping a stream ----------------------------------------------------------

// Each block made a stream of its own decompresses, alone, to its share of the
// text, and the shares joined are the text.
TEST(MapBzip2Blocks, EachBlockAloneGivesItsShareOfTheText) {
  struct Case { const char* name; std::vector<std::uint8_t> text; int digit; std::size_t blocks; } cases[] = {
      {"one block", TextWithoutRuns(5000, 60), 9, 1},
      {"one full block of 100k", TextWithoutRuns(kDigitOneBlockText, 200), 1, 1},
      {"a full block and one byte", TextWithoutRuns(kDigitOneBlockText + 1, 200), 1, 2},
      {"four blocks of 100k", TextWithoutRuns(350000, 90), 1, 4},
      {"two blocks of 900k", TextWithoutRuns(1000000, 40), 9, 2},
  };
  for (const auto& c : cases) {
    const auto stream = Bzip2Compress(c.text, c.digit);
    const auto map = MapBzip2Blocks(stream.data(), stream.size());
    ASSERT_TRUE(map) << c.name;
    EXPECT_EQ(map->blockSizeDigit, '0' + c.digit) << c.name;
    ASSERT_EQ(map->blockBits.size(), c.blocks) << c.name;
    std::vector<std::uint8_t> joined;
    for (std::size_t block = 0; block < c.blocks; ++block) {
      auto alone = Bzip2BlockAsStream(stream.data(), *map, block);
      std::vector<char> out(c.text.size() + 1);
      unsigned int length = static_cast<unsigned int>(out.size());
      ASSERT_EQ(BZ2_bzBuffToBuffDecompress(out.data(), &length, reinterpret_cast<char*>(alone.data()),
                                           static_cast<unsigned int>(alone.size()), 0, 0),
                BZ_OK)
          << c.name << ", block " << block << " starting at bit " << map->blockBits[block];
      joined.insert(joined.end(), out.begin(), out.begin() + length);
    }
    EXPECT_TRUE(joined == c.text) << c.name;
  }
}

TEST(MapBzip2Blocks, RefusesWhatIsNotOneWholeStream) {
  const auto stream = Bzip2Compress(TextWithoutRuns(250000, 90), 1);
  auto wrongCrc = stream;
  wrongCrc.at(wrongCrc.size() - 2) ^= 0x10;  // the combined CRC's low bits end in the last two bytes
  auto wrongHeader = stream;
  wrongHeader[3] = '0';
  auto trailing = stream;
  trailing.push_back(0);
  auto noFirstBlock = stream;
  noFirstBlock[4] ^= 0x01;   // the first mark right after the header
  auto concatenated = stream;
  concatenated.insert(concatenated.end(), stream.begin(), stream.end());

  struct Case { const char* name; std::vector<std::uint8_t> bytes; } cases[] = {
      {"stored combined CRC wrong", wrongCrc},
      {"block size digit 0", wrongHeader},
      {"a zero byte after the end", trailing},
      {"no block mark after the header", noFirstBlock},
      {"cut before the end mark", {stream.begin(), stream.end() - 10}},
      {"cut in half", {stream.begin(), stream.begin() + stream.size() / 2}},
      {"two streams one after the other", concatenated},
      {"header only", {'B', 'Z', 'h', '9'}},
      {"empty", {}},
  };
  for (const auto& c : cases) EXPECT_FALSE(MapBzip2Blocks(c.bytes.data(), c.bytes.size())) << c.name;
}

TEST(SplitBzip2BlocksIntoRuns, EachRunEndsAtTheFirstBlockPastItsShare) {
  Bzip2BlockMap map;
  map.blockBits = {32, 1032, 2032, 3032, 4032};   // four blocks of 1000 bits and one of 660
  map.endBit = 4692;
  struct Case { std::size_t runs; std::vector<std::size_t> starts; } cases[] = {
      {1, {0}}, {2, {0, 3}}, {3, {0, 2, 4}}, {4, {0, 2, 3, 4}}, {5, {0, 1, 2, 3, 4}}, {8, {0, 1, 2, 3, 4}},
      {0, {0}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitBzip2BlocksIntoRuns(map, c.runs), c.starts) << c.runs << " runs";
}

// ---- decompressing the blocks apart --------------------------------------------

TEST(DecompressBlocksOnThreads, SameTextAsTheWholeStream) {
  struct Case { const char* name; std::vector<std::uint8_t> text; int digit; } cases[] = {
      {"one block", TextWithoutRuns(3000, 30), 9},
      {"ends on the first block's end", TextWithoutRuns(kDigitOneBlockText, 200), 1},
      {"one byte in a second block", TextWithoutRuns(kDigitOneBlockText + 1, 200), 1},
      {"ends on the third block's end", TextWithoutRuns(3 * kDigitOneBlockText, 200), 1},
      {"six blocks of 100k", TextWithoutRuns(560000, 12), 1},
      {"two blocks of 900k", TextWithoutRuns(1000000, 40), 9},
      {"runs of one byte", TextWithRuns(1500000), 1},
  };
  for (const auto& c : cases) {
    const auto stream = Bzip2Compress(c.text, c.digit);
    std::vector<std::uint8_t> serial;
    ASSERT_EQ(SerialProblem(stream, DecompressedSizeLimit(stream.size()), &serial), "") << c.name;
    ASSERT_TRUE(serial == c.text) << c.name;
    for (std::size_t threads : {1, 2, 3, 8}) {
      std::vector<std::uint8_t> apart{'o', 'l', 'd'};
      EXPECT_TRUE(DecompressBlocksOnThreads(stream, DecompressedSizeLimit(stream.size()), threads, apart))
          << c.name << ", " << threads << " threads";
      EXPECT_TRUE(apart == c.text) << c.name << ", " << threads << " threads: " << apart.size() << " bytes of "
                                   << c.text.size();
    }
    std::vector<std::uint8_t> chosen;
    EXPECT_EQ(DecompressStream(stream, DecompressedSizeLimit(stream.size()), chosen), "") << c.name;
    EXPECT_TRUE(chosen == c.text) << c.name;
  }
}

// A damaged stream is refused by the blocks apart, and the payload's answer
// is the whole stream's, word for word.
TEST(DecompressBlocksOnThreads, DamagedStreamsAreRefusedWithTheWholeStreamsError) {
  const auto text = TextWithoutRuns(450000, 90);
  const auto stream = Bzip2Compress(text, 1);
  const auto map = MapBzip2Blocks(stream.data(), stream.size());
  ASSERT_TRUE(map);
  ASSERT_EQ(map->blockBits.size(), 5u);

  auto flipped = stream;   // a bit in the middle of the third block's data
  const std::uint64_t flippedBit = (map->blockBits[2] + 80 + map->blockBits[3]) / 2;
  flipped[flippedBit / 8] ^= static_cast<std::uint8_t>(0x80u >> (flippedBit % 8));

  auto wrongCrc = stream;
  wrongCrc.at(wrongCrc.size() - 3) ^= 0x04;

  // A block mark written into the second block's data, off any byte boundary,
  // with a CRC chosen so that all marks' CRCs still combine to the stored one:
  // only decompressing each block can tell it from a block's.
  auto planted = stream;
  const std::uint64_t fakeBit = map->blockBits[1] + 80 + 8003;
  std::vector<std::uint32_t> crcs = map->blockCrcs;
  crcs.insert(crcs.begin() + 2, 0);
  const std::uint32_t without = CombineBlockCrcs(crcs);
  const std::uint32_t missing = StoredStreamCrc(stream, *map) ^ without;
  const std::size_t after = crcs.size() - 3;   // rotations the fake CRC undergoes
  const std::uint32_t fakeCrc = after == 0 ? missing : (missing >> after | missing << (32 - after));
  PutBits(planted, fakeBit, kBzip2BlockMark, 48);
  PutBits(planted, fakeBit + 48, fakeCrc, 32);
  const auto plantedMap = MapBzip2Blocks(planted.data(), planted.size());
  ASSERT_TRUE(plantedMap) << "the planted mark must pass the CRC check";
  ASSERT_EQ(plantedMap->blockBits.size(), 6u);

  struct Case { const char* name; std::vector<std::uint8_t> bytes; std::size_t limit; } cases[] = {
      {"a bit flipped in a block", flipped, DecompressedSizeLimit(stream.size())},
      {"stored combined CRC wrong", wrongCrc, DecompressedSizeLimit(stream.size())},
      {"a block mark planted inside a block", planted, DecompressedSizeLimit(stream.size())},
      {"cut in the fourth block", {stream.begin(), stream.begin() + map->blockBits[3] / 8 + 100},
       DecompressedSizeLimit(stream.size())},
      {"a byte after the end", [&] { auto b = stream; b.push_back(0); return b; }(), DecompressedSizeLimit(stream.size())},
      {"text one byte over the limit", stream, text.size() - 1},
  };
  for (const auto& c : cases) {
    const std::string serial = SerialProblem(c.bytes, c.limit);
    ASSERT_NE(serial, "") << c.name;
    std::vector<std::uint8_t> apart;
    EXPECT_FALSE(DecompressBlocksOnThreads(c.bytes, c.limit, 2, apart)) << c.name;
    EXPECT_TRUE(apart.empty()) << c.name;
    std::vector<std::uint8_t> chosen{'o', 'l', 'd'};
    EXPECT_EQ(DecompressStream(c.bytes, c.limit, chosen), serial) << c.name;
    EXPECT_TRUE(chosen.empty()) << c.name;
  }
  std::vector<std::uint8_t> exact;
  EXPECT_TRUE(DecompressBlocksOnThreads(stream, text.size(), 2, exact)) << "a text of exactly the limit";
  EXPECT_TRUE(exact == text);
}

}  // namespace
}  // namespace norvane
