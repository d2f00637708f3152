#include "database/bzip2_blocks.h"

#include <algorithm>
#include <array>

namespace norvane {
namespace {

constexpr unsigned kMarkBits = 48;
constexpr unsigned kCrcBits = 32;
constexpr unsigned kHeaderBits = 32;
constexpr std::uint64_t kMarkMask = (std::uint64_t{1} << kMarkBits) - 1;

// The 64 bits from byte at on, the highest first; bytes past the end read as 0.
std::uint64_t WindowAt(const std::uint8_t* data, std::size_t size, std::size_t at) {
  std::uint64_t window = 0;
  for (std::size_t i = 0; i < 8; ++i) window = window << 8 | (at + i < size ? data[at + i] : 0);
  return window;
}

// count (at most 57) bits from bit on, the first read as the highest.
std::uint64_t BitsAt(const std::uint8_t* data, std::size_t size, std::uint64_t bit, unsigned count) {
  const std::uint64_t window = WindowAt(data, size, static_cast<std::size_t>(bit / 8));
  return window >> (64 - bit % 8 - count) & ((std::uint64_t{1} << count) - 1);
}

// For each byte value, the shifts s (0 to 7) at which a mark starting s bits
// into one byte has that value as the whole next byte: a mark spans the next
// byte at every shift, so most bytes rule out every mark at once.
std::array<std::uint8_t, 256> ShiftsBySecondByte(std::uint64_t mark) {
  std::array<std::uint8_t, 256> shifts{};
  for (unsigned s = 0; s < 8; ++s) shifts[(mark >> (kMarkBits - 16 + s)) & 0xFF] |= static_cast<std::uint8_t>(1u << s);
  return shifts;
}

// Collects bits into whole bytes, the highest bit first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(std::uint64_t value, unsigned count) {   // count at most 32
    pending_ = pending_ << count | (value & ((std::uint64_t{1} << count) - 1));
    pendingBits_ += count;
    while (pendingBits_ >= 8) {
      pendingBits_ -= 8;
      out_.push_back(static_cast<std::uint8_t>(pending_ >> pendingBits_));
    }
  }
  // Pads the last byte with zero bits.
  void Finish() {
    if (pendingBits_ > 0) out_.push_back(static_cast<std::uint8_t>(pending_ << (8 - pendingBits_)));
    pendingBits_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t pending_ = 0;
  unsigned pendingBits_ = 0;
};

}  // namespace

std::vector<std::uint64_t> FindBzip2Marks(const std::uint8_t* data, std::size_t size, std::uint64_t mark,
                                          std::uint64_t fromBit, std::uint64_t toBit) {
  std::vector<std::uint64_t> found;
  toBit = std::min<std::uint64_t>(toBit, std::uint64_t{size} * 8);
  if (fromBit + kMarkBits > toBit) return found;
  const std::array<std::uint8_t, 256> shifts = ShiftsBySecondByte(mark);
  const std::size_t lastByte = static_cast<std::size_t>((toBit - kMarkBits) / 8);
  for (std::size_t at = static_cast<std::size_t>(fromBit / 8); at <= lastByte; ++at) {
    const std::uint8_t candidates = at + 1 < size ? shifts[data[at + 1]] : 0;
    if (candidates == 0) continue;
    const std::uint64_t window = WindowAt(data, size, at);
    for (unsigned s = 0; s < 8; ++s) {
      if ((candidates >> s & 1) == 0 || (window >> (16 - s) & kMarkMask) != mark) continue;
      const std::uint64_t bit = std::uint64_t{at} * 8 + s;
      if (bit >= fromBit && bit + kMarkBits <= toBit) found.push_back(bit);
    }
  }
  return found;
}

std::uint32_t CombineBlockCrcs(const std::vector<std::uint32_t>& blockCrcs) {
  std::uint32_t combined = 0;
  for (std::uint32_t crc : blockCrcs) combined = (combined << 1 | combined >> 31) ^ crc;
  return combined;
}

std::optional<Bzip2BlockMap> MapBzip2Blocks(const std::uint8_t* data, std::size_t size) {
  if (size < 14 || data[0] != 'B' || data[1] != 'Z' || data[2] != 'h' || data[3] < '1' || data[3] > '9') return std::nullopt;
  const std::uint64_t totalBits = std::uint64_t{size} * 8;
  // The end mark and combined CRC end in the last byte, which only padding follows.
  const std::uint64_t latest = totalBits - kMarkBits - kCrcBits;
  const std::vector<std::uint64_t> ends = FindBzip2Marks(data, size, kBzip2EndMark, latest - 7, latest + kMarkBits);
  if (ends.size() != 1 || ends[0] < kHeaderBits) return std::nullopt;

  Bzip2BlockMap map;
  map.blockSizeDigit = data[3];
  map.endBit = ends[0];
  map.blockBits = FindBzip2Marks(data, size, kBzip2BlockMark, kHeaderBits, map.endBit);
  if (map.blockBits.empty() || map.blockBits[0] != kHeaderBits) return std::nullopt;
  for (std::size_t i = 0; i < map.blockBits.size(); ++i) {
    // A block holds more than its mark and CRC; marks closer than that overlap.
    if (map.BlockLength(i) <= kMarkBits + kCrcBits) return std::nullopt;
    map.blockCrcs.push_back(static_cast<std::uint32_t>(BitsAt(data, size, map.blockBits[i] + kMarkBits, kCrcBits)));
  }
  const auto storedCrc = static_cast<std::uint32_t>(BitsAt(data, size, map.endBit + kMarkBits, kCrcBits));
  if (CombineBlockCrcs(map.blockCrcs) != storedCrc) return std::nullopt;
  return map;
}

std::vector<std::uint8_t> Bzip2BlockAsStream(const std::uint8_t* data, const Bzip2BlockMap& map, std::size_t block) {
  const std::uint64_t from = map.blockBits[block];
  const std::uint64_t length = map.BlockLength(block);
  std::vector<std::uint8_t> stream{'B', 'Z', 'h', map.blockSizeDigit};
  stream.reserve(4 + static_cast<std::size_t>(length / 8) + 12);
  // Whole bytes of the block first, each made of two source bytes unless the
  // block happens to start on a byte.
  const std::size_t first = static_cast<std::size_t>(from / 8);
  const unsigned shift = static_cast<unsigned>(from % 8);
  const std::size_t wholeBytes = static_cast<std::size_t>(length / 8);
  if (shift == 0) {
    stream.insert(stream.end(), data + first, data + first + wholeBytes);
  } else {
    for (std::size_t i = 0; i < wholeBytes; ++i)
      stream.push_back(static_cast<std::uint8_t>(data[first + i] << shift | data[first + i + 1] >> (8 - shift)));
  }
  BitWriter tail(stream);
  const unsigned leftBits = static_cast<unsigned>(length % 8);
  if (leftBits > 0) {
    // The last few bits, from one byte or across two.
    const std::size_t at = first + wholeBytes;
    const unsigned pair = static_cast<unsigned>(data[at]) << 8 | (shift + leftBits > 8 ? data[at + 1] : 0u);
    tail.Put(pair >> (16 - shift - leftBits), leftBits);
  }
  tail.Put(kBzip2EndMark >> 16, 32);
  tail.Put(kBzip2EndMark & 0xFFFF, 16);
  tail.Put(map.blockCrcs[block], 32);
  tail.Finish();
  return stream;
}

std::vector<std::size_t> SplitBzip2BlocksIntoRuns(const Bzip2BlockMap& map, std::size_t runs) {
  const std::size_t blocks = map.blockBits.size();
  runs = std::max<std::size_t>(1, std::min(runs, blocks));
  const std::uint64_t total = map.endBit - map.blockBits[0];
  std::vector<std::size_t> starts{0};
  // Each run ends at the first block start at or past its equal share of the
  // bits: a later run's thread pays its start and its fresh tables before it
  // decompresses a bit, so the earlier run (the caller's) takes the larger part,
  // and the later runs' texts, which wait in buffers of their own until the
  // earlier ones are joined, stay smaller.
  for (std::size_t r = 1; r < runs; ++r) {
    const std::uint64_t target = map.blockBits[0] + total * r / runs;
    const std::size_t last = blocks - (runs - r);   // every later run keeps a block
    std::size_t best = starts.back() + 1;
    while (best < last && map.blockBits[best] < target) ++best;
    starts.push_back(best);
  }
  return starts;
}

}  // namespace norvane
