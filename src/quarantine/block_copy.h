// The quarantine's file copy: the caller's thread changes the bytes block by
// block (the coding), while a thread of the copy's own reads the next transfers,
// writes the last one and shows the bytes to whoever hashes them, and another
// flushes what was written now and then. On two cores a copy then costs little
// more than its coding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace norvane::quarantine_io {

// Called with each block read, to change it in place before it is written.
using BlockFilter = std::function<void(std::uint8_t* data, std::size_t size)>;
// Called before each block, so that a window can handle its messages.
using BetweenBlocks = std::function<void()>;
// Told the name of each step of a store operation as it ends, so that a
// benchmark can show where the time goes; empty in the program.
using StepEnded = std::function<void(const char* step)>;
// Shown the bytes of each transfer in file order, on the copy's own thread.
// What it fills may be read once the copy has returned.
using TransferObserver = std::function<void(const std::uint8_t* data, std::size_t size)>;

struct CopyObservers {
  TransferObserver asRead;     // the source's bytes, before the filter
  TransferObserver asWritten;  // the destination's bytes, after it
};

// The filter and the turns between blocks go by this block size. Every block
// but the last is full, so a filter that works in 8-byte units sees whole
// units until the end.
inline constexpr std::size_t kCopyBlockSize = 4096;
// The file is read and written this much at a time (a whole number of blocks),
// so that the cost of each system call vanishes beside the work on the bytes.
inline constexpr std::size_t kCopyTransferSize = 256 * kCopyBlockSize;
// The destination is flushed on the way whenever this much more was written,
// on a thread of its own, so that the last flush finds little left.
inline constexpr std::size_t kCopyFlushEvery = 4 * kCopyTransferSize;

enum class BlockCopyResult { Copied, SourceUnreadable, DestinationUnwritable };

// Where the time of one copy went, summed in seconds, for a benchmark's split.
// Filled only when asked for: each entry costs a clock reading or two.
struct BlockCopyCosts {
  double whole = 0;             // once both files are open, to the last flush
  // On the caller's thread.
  double starting = 0;          // the ring's buffers and the threads
  double waitingForReads = 0;   // for the next transfer to be read (and shown)
  double locking = 0;           // for the lock, to take or hand back a transfer
  double handingBack = 0;       // a filtered transfer, waking the copy's thread
  double filtering = 0;         // the filter and the turns between blocks
  double waitingForWrites = 0;  // after the last transfer, for the writes to end
  double finalFlush = 0;
  int callerWaits = 0;          // times the next transfer was not ready
  // On the copy's own thread.
  double reading = 0;
  double showingAsRead = 0;
  double writing = 0;
  double showingAsWritten = 0;
  double flushingAlong = 0;     // the flushes on the way, however they ran
  double ioIdle = 0;            // nothing to read and nothing to write
  int flushesAlong = 0;
  int transfers = 0;
};

// Copies source to destination through filter and flushes the destination to
// the disk. The source is opened for reading only and shared, so read-only
// files and files others hold open can be read. The destination must not
// exist: an existing file is never replaced. On failure a destination this call
// created is deleted again; an exception from the filter leaves it to the caller.
BlockCopyResult CopyFileInBlocks(const std::string& source, const std::string& destination,
                                 const BlockFilter& filter, const BetweenBlocks& between,
                                 const CopyObservers& observers = {}, const StepEnded& stepEnded = {},
                                 BlockCopyCosts* costs = nullptr);

}  // namespace norvane::quarantine_io
