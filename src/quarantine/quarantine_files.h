// The file work of the quarantine store, on the Win32 A functions so that ANSI
// paths reach the system unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A namespace of their own: names this plain would clash with other areas'.
namespace norvane::quarantine_io {

// One level; true when the folder exists afterwards.
bool CreateFolder(const std::string& folder);
// True when the file is gone afterwards, also when there was none.
bool RemoveFile(const std::string& path);

// Full paths of the files (not folders) in folder, one level; empty when the
// folder cannot be listed.
std::vector<std::string> FilesIn(const std::string& folder);

// Creates the folder and every missing folder above it. True when the folder
// exists afterwards.
bool CreateFolderChain(const std::string& folder);

// Called with each block read, to change it in place before it is written.
using BlockFilter = std::function<void(std::uint8_t* data, std::size_t size)>;
// Called before each block, so that a window can handle its messages.
using BetweenBlocks = std::function<void()>;

// The filter and the turns between blocks go by this block size. Every block
// but the last is full, so a filter that works in 8-byte units sees whole
// units until the end.
inline constexpr std::size_t kCopyBlockSize = 4096;
// The file is read and written this much at a time (a whole number of blocks),
// so that the cost of each system call vanishes beside the work on the bytes.
inline constexpr std::size_t kCopyTransferSize = 256 * kCopyBlockSize;

enum class BlockCopyResult { Copied, SourceUnreadable, DestinationUnwritable };

// Copies source to destination through filter. The source is opened for reading
// only and shared, so read-only files and files others hold open can be read.
// The destination must not exist: an existing file is never replaced. On
// failure a destination this call created is deleted again.
BlockCopyResult CopyFileInBlocks(const std::string& source, const std::string& destination,
                                 const BlockFilter& filter, const BetweenBlocks& between);

// Puts source in place of destination in one step, replacing an existing file.
bool PutFileInPlace(const std::string& source, const std::string& destination);

// Deletes a file, trying again a bounded number of times while it stays (a
// program may still hold it briefly). True when the file is gone.
bool DeleteFileWithRetries(const std::string& path, int attempts, unsigned delayMilliseconds,
                           const BetweenBlocks& between);

// The local date in the user's short date format, ", ", the local time in the
// user's long time format.
std::string LocalDateTimeText();

}  // namespace norvane::quarantine_io
