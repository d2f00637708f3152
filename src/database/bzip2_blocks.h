// The blocks of a bzip2 stream, found from their marks without decompressing.
//
// A stream is "BZh" and a block size digit, then its compressed blocks, each
// opening with the 48-bit mark 0x314159265359 and the CRC of its text, at any
// bit offset; then the 48-bit end mark 0x177245385090, the stream's combined
// CRC and padding to a byte. Blocks depend on nothing before them, so each can
// be made a stream of its own and decompressed apart from the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace norvane {

constexpr std::uint64_t kBzip2BlockMark = 0x314159265359;
constexpr std::uint64_t kBzip2EndMark = 0x177245385090;

// Bit offsets (counted from the first byte's highest bit) of every place in
// [fromBit, toBit) where the 48 bits equal mark, in order.
std::vector<std::uint64_t> FindBzip2Marks(const std::uint8_t* data, std::size_t size, std::uint64_t mark,
                                          std::uint64_t fromBit, std::uint64_t toBit);

// How the stream's combined CRC follows from its blocks' CRCs, in order.
std::uint32_t CombineBlockCrcs(const std::vector<std::uint32_t>& blockCrcs);

struct Bzip2BlockMap {
  std::uint8_t blockSizeDigit = 0;          // '1' to '9', from the header
  std::vector<std::uint64_t> blockBits;     // where each block's mark starts
  std::vector<std::uint32_t> blockCrcs;     // the CRC each block carries
  std::uint64_t endBit = 0;                 // where the end mark starts

  // The bits from block's mark up to the next block's mark or the end mark.
  std::uint64_t BlockLength(std::size_t block) const {
    return (block + 1 < blockBits.size() ? blockBits[block + 1] : endBit) - blockBits[block];
  }
};

// Maps a whole stream: the header, one end mark that leaves only padding after
// its CRC, a block mark right after the header, and block CRCs that combine to
// the stored combined CRC. Answers nothing when any of that fails. A mark can
// also appear by chance inside compressed bits: such a map is rarely refused
// here, so whoever decompresses the blocks apart must check each one's text.
std::optional<Bzip2BlockMap> MapBzip2Blocks(const std::uint8_t* data, std::size_t size);

// One block as a stream of its own: the header, the block's bits moved to
// start on a byte, the end mark and the block's CRC as the combined CRC.
std::vector<std::uint8_t> Bzip2BlockAsStream(const std::uint8_t* data, const Bzip2BlockMap& map,
                                             std::size_t block);

// Cuts the blocks into at most runs runs of consecutive blocks, each ending at
// the first block start at or past its equal share of the compressed bits;
// answers each run's first block (the first is 0).
std::vector<std::size_t> SplitBzip2BlocksIntoRuns(const Bzip2BlockMap& map, std::size_t runs);

}  // namespace norvane
