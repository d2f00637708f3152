#include "database/bzip2_payload.h"

#include <bzlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "database/bzip2_blocks.h"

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

// The blocks are decompressed apart only when the runs besides the caller's
// hold at least this many compressed bytes (about two thirds of a 900k block
// of database text). Under Wine a thread takes 5 to 8 ms to start and a second
// decompressor's fresh tables about 10 ms more to touch: a smaller share of the
// work gains nothing (a second run of half a block measured slower than one
// thread).
constexpr std::size_t kBlocksApartFromBytes = std::size_t{64} << 10;
// Each decompressor of 900k blocks holds 3.6 MiB of tables while it works: two
// at once keep the peak working set of a load within its bound, more would not.
constexpr unsigned kMostDecompressorsAtOnce = 2;

// Room for a text of compressedBytes packed: see kExpectedRatio.
void ReserveRoomForText(std::vector<std::uint8_t>& text, std::size_t compressedBytes, std::size_t limit) {
  try {
    text.reserve(std::min(limit, std::max(compressedBytes * kExpectedRatio, kPieceBytes)));
  } catch (const std::bad_alloc&) {
    // No room in one piece of address space: the buffer grows as it fills.
  }
}

// Feeds one whole stream to a started decompressor and appends its text to
// output. made counts the text of every stream that shares the limit.
std::string AppendStreamText(bz_stream& bz, const std::uint8_t* data, std::size_t size, std::size_t limit,
                             std::atomic<std::size_t>& made, std::vector<std::uint8_t>& output) {
  std::size_t fed = 0;
  for (;;) {
    if (bz.avail_in == 0 && fed < size) {
      const std::size_t slice = std::min(size - fed, kSliceBytes);
      bz.next_in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(data + fed));
      bz.avail_in = static_cast<unsigned>(slice);
      fed += slice;
    }
    const std::size_t used = output.size();
    output.resize(used + kPieceBytes);
    bz.next_out = reinterpret_cast<char*>(output.data() + used);
    bz.avail_out = static_cast<unsigned>(kPieceBytes);
    const int rc = BZ2_bzDecompress(&bz);
    const std::size_t piece = kPieceBytes - bz.avail_out;
    output.resize(used + piece);
    if (made.fetch_add(piece) + piece > limit) return "its text would be more than " + std::to_string(limit) + " bytes";
    if (rc == BZ_STREAM_END) {
      if (bz.avail_in != 0 || fed != size) return "other bytes follow its compressed stream";
      return "";
    }
    if (rc == BZ_MEM_ERROR) return "there is not enough memory to decompress it";
    if (rc != BZ_OK) return "its compressed stream is corrupt";
    // All input taken and nothing more came out: the stream was cut short.
    if (piece == 0 && bz.avail_in == 0 && fed == size) return "its compressed stream ends early";
  }
}

// libbz2's allocations for the decompressors one after another on one thread:
// what one frees, the next takes again. Each decompressor of a 900k block
// takes a 3.6 MiB table that it writes whole; fresh memory would cost a page
// fault for every 4 KiB of it at each block.
class RecycledAllocations {
 public:
  RecycledAllocations() = default;
  RecycledAllocations(const RecycledAllocations&) = delete;
  RecycledAllocations& operator=(const RecycledAllocations&) = delete;
  ~RecycledAllocations() {
    for (const Allocation& a : allocations_) std::free(a.memory);
  }

  void Use(bz_stream& bz) {
    bz.bzalloc = &RecycledAllocations::Allocate;
    bz.bzfree = &RecycledAllocations::Free;
    bz.opaque = this;
  }

 private:
  struct Allocation {
    void* memory;
    std::size_t bytes;
    bool inUse;
  };

  static void* Allocate(void* self, int items, int size) {
    auto& allocations = static_cast<RecycledAllocations*>(self)->allocations_;
    const std::size_t bytes = static_cast<std::size_t>(items) * static_cast<std::size_t>(size);
    for (Allocation& a : allocations) {
      if (!a.inUse && a.bytes == bytes) {
        a.inUse = true;
        return a.memory;
      }
    }
    void* memory = std::malloc(bytes);
    if (memory == nullptr) return nullptr;
    try {
      allocations.push_back({memory, bytes, true});
    } catch (const std::bad_alloc&) {
      std::free(memory);
      return nullptr;
    }
    return memory;
  }

  static void Free(void* self, void* memory) {
    for (Allocation& a : static_cast<RecycledAllocations*>(self)->allocations_) {
      if (a.memory == memory) a.inUse = false;
    }
  }

  std::vector<Allocation> allocations_;
};

// Decompresses a mapped stream's blocks, each as a stream of its own, in runs
// of consecutive blocks: the caller's thread takes the first run, straight
// into the text, and each other run has a thread of its own that hands over
// the text of each block as it is done; the caller joins them in order while
// the later blocks are still being decompressed. All share the text limit,
// and the first failure stops every run.
class BlockRuns {
 public:
  BlockRuns(const std::vector<std::uint8_t>& compressed, const Bzip2BlockMap& map, std::size_t limit)
      : compressed_(compressed), map_(map), limit_(limit), blockTexts_(map.blockBits.size()),
        done_(map.blockBits.size(), false) {
    spareTexts_.reserve(map.blockBits.size());   // handing a buffer back never allocates
  }

  ~BlockRuns() {
    for (std::thread& worker : workers_) worker.join();
  }
  BlockRuns(const BlockRuns&) = delete;
  BlockRuns& operator=(const BlockRuns&) = delete;

  bool Decompress(std::size_t threads, std::vector<std::uint8_t>& output) {
    const std::vector<std::size_t> starts = SplitBzip2BlocksIntoRuns(map_, threads);
    const auto runEnd = [&](std::size_t run) { return run + 1 < starts.size() ? starts[run + 1] : done_.size(); };
    std::vector<bool> runHasThread(starts.size(), false);
    workers_.reserve(starts.size());
    for (std::size_t run = 1; run < starts.size(); ++run) {
      try {
        workers_.emplace_back([this, from = starts[run], to = runEnd(run)] { DecompressHandingOver(from, to); });
        runHasThread[run] = true;
      } catch (const std::system_error&) {
        // No thread to be had: the caller's thread takes the run in its turn.
      }
    }
    // Room for the whole text: the other runs' texts are joined to it.
    ReserveRoomForText(output, compressed_.size(), limit_);
    for (std::size_t run = 0; run < starts.size() && !failed_; ++run) {
      if (runHasThread[run]) {
        for (std::size_t block = starts[run]; block < runEnd(run) && JoinHandedOver(block, output); ++block) {
        }
      } else {
        DecompressInto(starts[run], runEnd(run), output);
      }
    }
    return !failed_;
  }

 private:
  // Decompresses blocks from to to, appending their text to text.
  void DecompressInto(std::size_t from, std::size_t to, std::vector<std::uint8_t>& text) {
    RecycledAllocations allocations;
    for (std::size_t block = from; block < to && !failed_; ++block) {
      if (!DecompressBlock(block, allocations, text)) Fail();
    }
  }

  void DecompressHandingOver(std::size_t from, std::size_t to) {
    RecycledAllocations allocations;
    for (std::size_t block = from; block < to && !failed_; ++block) {
      std::vector<std::uint8_t> text = TakeSpareText();
      if (text.capacity() == 0) ReserveRoomForText(text, CompressedBytes(block, block + 1), limit_);
      if (!DecompressBlock(block, allocations, text)) return Fail();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        blockTexts_[block] = std::move(text);
        done_[block] = true;
      }
      handedOver_.notify_one();
    }
  }

  // Waits for the block's text, appends it to output and frees it.
  bool JoinHandedOver(std::size_t block, std::vector<std::uint8_t>& output) {
    std::vector<std::uint8_t> text;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      handedOver_.wait(lock, [&] { return done_[block] || failed_; });
      if (!done_[block]) return false;
      text.swap(blockTexts_[block]);
    }
    try {
      output.insert(output.end(), text.begin(), text.end());
    } catch (const std::bad_alloc&) {
      Fail();
      return false;
    }
    text.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    spareTexts_.push_back(std::move(text));
    return true;
  }

  // A joined block's buffer for the next block: its pages are touched already,
  // and a fresh buffer would cost a page fault every 4 KiB and a mapping.
  std::vector<std::uint8_t> TakeSpareText() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (spareTexts_.empty()) return {};
    std::vector<std::uint8_t> text = std::move(spareTexts_.back());
    spareTexts_.pop_back();
    return text;
  }

  bool DecompressBlock(std::size_t block, RecycledAllocations& allocations, std::vector<std::uint8_t>& text) {
    try {
      const std::vector<std::uint8_t> stream = Bzip2BlockAsStream(compressed_.data(), map_, block);
      bz_stream bz;
      std::memset(&bz, 0, sizeof bz);
      allocations.Use(bz);
      if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK) return false;
      const std::string problem = AppendStreamText(bz, stream.data(), stream.size(), limit_, made_, text);
      BZ2_bzDecompressEnd(&bz);
      return problem.empty();
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  void Fail() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      failed_ = true;
    }
    handedOver_.notify_all();
  }

  // The compressed bytes of the blocks from to to.
  std::size_t CompressedBytes(std::size_t from, std::size_t to) const {
    const std::uint64_t end = to < map_.blockBits.size() ? map_.blockBits[to] : map_.endBit;
    return static_cast<std::size_t>((end - map_.blockBits[from]) / 8);
  }

  const std::vector<std::uint8_t>& compressed_;
  const Bzip2BlockMap& map_;
  const std::size_t limit_;
  std::atomic<bool> failed_{false};
  std::atomic<std::size_t> made_{0};
  std::mutex mutex_;
  std::condition_variable handedOver_;
  std::vector<std::vector<std::uint8_t>> blockTexts_;   // each worker's blocks, until joined
  std::vector<std::vector<std::uint8_t>> spareTexts_;   // joined blocks' buffers
  std::vector<bool> done_;
  std::vector<std::thread> workers_;
};

// Every block is decompressed as a stream of its own rather than runs of them
// as one: a block's stream then ends where the next mark was found only if the
// block really ends there, so every mark is proved a block's, and the stored
// combined CRC was checked against the CRCs of exactly the stream's blocks.
bool DecompressMappedBlocks(const std::vector<std::uint8_t>& compressed, const Bzip2BlockMap& map,
                            std::size_t limit, std::size_t threads, std::vector<std::uint8_t>& output) {
  output.clear();
  bool whole = false;
  {
    BlockRuns runs(compressed, map, limit);
    whole = runs.Decompress(threads, output);
  }
  if (!whole) std::vector<std::uint8_t>().swap(output);
  return whole;
}

}  // namespace

bool IsBzip2Stream(const std::vector<std::uint8_t>& payload) {
  if (payload.size() < 10) return false;
  if (payload[0] != 'B' || payload[1] != 'Z' || payload[2] != 'h') return false;
  if (payload[3] < '1' || payload[3] > '9') return false;
  std::uint64_t mark = 0;   // the 48 bits after the header
  for (std::size_t i = 4; i < 10; ++i) mark = mark << 8 | payload[i];
  return mark == kBzip2BlockMark || mark == kBzip2EndMark;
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
  ReserveRoomForText(output, compressed.size(), limit);
  std::atomic<std::size_t> made{0};
  const std::string problem = AppendStreamText(bz, compressed.data(), compressed.size(), limit, made, output);
  BZ2_bzDecompressEnd(&bz);
  if (!problem.empty()) std::vector<std::uint8_t>().swap(output);
  return problem;
}

bool DecompressBlocksOnThreads(const std::vector<std::uint8_t>& compressed, std::size_t limit, std::size_t threads,
                               std::vector<std::uint8_t>& output) {
  output.clear();
  const std::optional<Bzip2BlockMap> map = MapBzip2Blocks(compressed.data(), compressed.size());
  return map && DecompressMappedBlocks(compressed, *map, limit, threads, output);
}

std::string DecompressStream(const std::vector<std::uint8_t>& compressed, std::size_t limit,
                             std::vector<std::uint8_t>& output) {
  const unsigned threads = std::min(std::thread::hardware_concurrency(), kMostDecompressorsAtOnce);
  if (threads > 1 && compressed.size() >= kBlocksApartFromBytes) {
    const std::optional<Bzip2BlockMap> map = MapBzip2Blocks(compressed.data(), compressed.size());
    if (map && map->blockBits.size() >= 2) {
      const std::vector<std::size_t> starts = SplitBzip2BlocksIntoRuns(*map, threads);
      const std::uint64_t bitsBesidesCallers = map->endBit - map->blockBits[starts[1]];
      if (bitsBesidesCallers / 8 >= kBlocksApartFromBytes &&
          DecompressMappedBlocks(compressed, *map, limit, threads, output)) {
        return "";
      }
    }
  }
  return DecompressWholeStream(compressed, limit, output);
}

}  // namespace norvane
