#include "database/bzip2_payload.h"

#include <bzlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace norvane {
namespace {

// The text is decompressed straight into its final buffer, a piece at a time.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;
// Room taken up front for the text, in times the compressed size: more than
// database text needs, so the buffer is never moved while it fills (a move
// copies the text and touches its pages twice). Room never written costs
// address space, not memory; a text that packs tighter grows the buffer.
constexpr std::size_t kExpectedRatio = 32;
constexpr std::size_t kRatioLimit = 100;
constexpr std::size_t kTextLimit = std::size_t{512} << 20;

// bzlib counts in unsigned int: larger inputs are fed in slices of this size.
constexpr std::size_t kSliceBytes = std::size_t{1} << 30;

// The 48-bit marks that follow the stream header.
constexpr std::uint8_t kBlockMark[] = {0x31, 0x41, 0x59, 0x26, 0x53, 0x59};
constexpr std::uint8_t kEndMark[] = {0x17, 0x72, 0x45, 0x38, 0x50, 0x90};

}  // namespace

bool IsBzip2Stream(const std::vector<std::uint8_t>& payload) {
  if (payload.size() < 10) return false;
  if (payload[0] != 'B' || payload[1] != 'Z' || payload[2] != 'h') return false;
  if (payload[3] < '1' || payload[3] > '9') return false;
  const std::uint8_t* mark = payload.data() + 4;
  return std::equal(mark, mark + 6, kBlockMark) || std::equal(mark, mark + 6, kEndMark);
}

std::size_t DecompressedSizeLimit(std::size_t compressedBytes) {
  if (compressedBytes > kTextLimit / kRatioLimit) return kTextLimit;
  return compressedBytes * kRatioLimit;
}

std::string DecompressWholeStream(const std::vector<std::uint8_t>& compressed, std::size_t limit,
                                  std::vector<std::uint8_t>& output) {
  output.clear();
  bz_stream bz;
  std::memset(&bz, 0, sizeof bz);
  if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK) return "the decompressor could not start";
  try {
    output.reserve(std::min(limit, std::max(compressed.size() * kExpectedRatio, kPieceBytes)));
  } catch (const std::bad_alloc&) {
    // No room in one piece of address space: the buffer grows as it fills.
  }
  std::size_t fed = 0;
  std::string problem;
  for (;;) {
    if (bz.avail_in == 0 && fed < compressed.size()) {
      const std::size_t slice = std::min(compressed.size() - fed, kSliceBytes);
      bz.next_in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(compressed.data() + fed));
      bz.avail_in = static_cast<unsigned>(slice);
      fed += slice;
    }
    const std::size_t used = output.size();
    output.resize(used + kPieceBytes);
    bz.next_out = reinterpret_cast<char*>(output.data() + used);
    bz.avail_out = static_cast<unsigned>(kPieceBytes);
    const int rc = BZ2_bzDecompress(&bz);
    const std::size_t made = kPieceBytes - bz.avail_out;
    output.resize(used + made);
    if (output.size() > limit) {
      problem = "its text would be more than " + std::to_string(limit) + " bytes";
      break;
    }
    if (rc == BZ_STREAM_END) {
      if (bz.avail_in != 0 || fed != compressed.size()) problem = "other bytes follow its compressed stream";
      break;
    }
    if (rc == BZ_MEM_ERROR) {
      problem = "there is not enough memory to decompress it";
      break;
    }
    if (rc != BZ_OK) {
      problem = "its compressed stream is corrupt";
      break;
    }
    // All input taken and nothing more came out: the stream was cut short.
    if (made == 0 && bz.avail_in == 0 && fed == compressed.size()) {
      problem = "its compressed stream ends early";
      break;
    }
  }
  BZ2_bzDecompressEnd(&bz);
  if (!problem.empty()) std::vector<std::uint8_t>().swap(output);
  return problem;
}

}  // namespace norvane
