// The quarantine's file copy: the caller's thread changes the bytes block by
// block (the coding), while a thread of the copy's own reads the next transfer,
// writes the last one and shows the bytes to whoever hashes them. On two cores
// a copy then costs little more than its coding.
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

enum class BlockCopyResult { Copied, SourceUnreadable, DestinationUnwritable };

// Copies source to destination through filter and flushes the destination to
// the disk. The source is opened for reading only and shared, so read-only
// files and files others hold open can be read. The destination must not
// exist: an existing file is never replaced. On failure a destination this call
// created is deleted again; an exception from the filter leaves it to the caller.
BlockCopyResult CopyFileInBlocks(const std::string& source, const std::string& destination,
                                 const BlockFilter& filter, const BetweenBlocks& between,
                                 const CopyObservers& observers = {}, const StepEnded& stepEnded = {});

}  // namespace norvane::quarantine_io
