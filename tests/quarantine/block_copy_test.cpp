// The quarantine's block copy against real files under Wine: small files on
// the caller's thread alone, larger ones with reading and writing on a thread
// of the copy's own.
#include "quarantine/block_copy.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "../database/test_files.h"

namespace norvane {
namespace {

using quarantine_io::BlockCopyResult;
using quarantine_io::CopyFileInBlocks;
using quarantine_io::CopyObservers;
using quarantine_io::kCopyBlockSize;
using quarantine_io::kCopyTransferSize;
using testing::ReadBytes;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 4093) & 0xff);
  return bytes;
}

// What the filter below makes of the byte at an offset: it depends on the
// offset, so a block filtered out of order or written twice shows.
std::uint8_t Filtered(std::uint8_t byte, std::size_t offset) {
  return static_cast<std::uint8_t>(byte ^ (offset >> 12) ^ 0x5a);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class BlockCopyTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.File(name); }
  testing::TempFolder dir_;
};

TEST_F(BlockCopyTest, EveryByteIsFilteredOnceInFileOrderAndShownAsReadAndAsWritten) {
  // Empty, one byte, one block and one byte, the largest copy done on the
  // caller's thread alone, exactly one transfer, several and a short tail.
  const std::size_t sizes[] = {0, 1, kCopyBlockSize + 1, kCopyTransferSize - 1, kCopyTransferSize,
                               3 * kCopyTransferSize + 5};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const Bytes source = Pattern(size);
    const std::string from = Path("from.bin"), to = Path("to.bin");
    WriteBytes(from, source);

    Bytes expected = source;
    for (std::size_t i = 0; i < size; ++i) expected[i] = Filtered(source[i], i);
    std::size_t offset = 0;
    bool blocksAsRead = true, blocksFull = true;
    const auto filter = [&](std::uint8_t* data, std::size_t n) {
      blocksAsRead = blocksAsRead && offset + n <= size && std::equal(data, data + n, source.begin() + offset);
      blocksFull = blocksFull && (n == kCopyBlockSize || offset + n == size);
      for (std::size_t i = 0; i < n; ++i) data[i] = Filtered(data[i], offset + i);
      offset += n;
    };
    Bytes seenAsRead, seenAsWritten;
    CopyObservers observers;
    observers.asRead = [&](const std::uint8_t* data, std::size_t n) { seenAsRead.insert(seenAsRead.end(), data, data + n); };
    observers.asWritten = [&](const std::uint8_t* data, std::size_t n) {
      seenAsWritten.insert(seenAsWritten.end(), data, data + n);
    };

    ASSERT_EQ(CopyFileInBlocks(from, to, filter, {}, observers), BlockCopyResult::Copied);
    EXPECT_EQ(offset, size);
    EXPECT_TRUE(blocksAsRead) << "the filter got each block as the source holds it, in order";
    EXPECT_TRUE(blocksFull) << "every block but the last is full";
    EXPECT_TRUE(seenAsRead == source) << "shown as read: the source, in order";
    EXPECT_TRUE(seenAsWritten == expected) << "shown as written: the filtered bytes, in order";
    EXPECT_TRUE(ReadBytes(to) == expected);
    ASSERT_TRUE(DeleteFileA(to.c_str()));
  }
}

TEST_F(BlockCopyTest, AFailedCopyLeavesNoDestinationAndNeverReplacesOne) {
  const std::string from = Path("from.bin"), to = Path("to.bin");
  const std::size_t large = 3 * kCopyTransferSize + 5;
  // An observer that fails once it has seen more than failAfter bytes stands
  // for a read or a write that fails there: the copy's own thread finds it
  // while the caller is filtering a later transfer.
  struct Case {
    const char* what;
    std::size_t size;
    bool asRead;
    std::size_t failAfter;
    BlockCopyResult expected;
  };
  const Case cases[] = {
      {"reading fails, small file", 5000, true, 0, BlockCopyResult::SourceUnreadable},
      {"reading fails at the first transfer", large, true, 0, BlockCopyResult::SourceUnreadable},
      {"reading fails at the third transfer", large, true, 2 * kCopyTransferSize, BlockCopyResult::SourceUnreadable},
      {"writing fails, small file", 100, false, 0, BlockCopyResult::DestinationUnwritable},
      {"writing fails at the second transfer", large, false, kCopyTransferSize,
       BlockCopyResult::DestinationUnwritable},
      {"writing fails at the short last transfer", large, false, 3 * kCopyTransferSize,
       BlockCopyResult::DestinationUnwritable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(from, Pattern(c.size));
    std::size_t seen = 0;
    const auto failing = [&](const std::uint8_t*, std::size_t n) {
      if (seen + n > c.failAfter) throw std::runtime_error("observer");
      seen += n;
    };
    CopyObservers observers;
    (c.asRead ? observers.asRead : observers.asWritten) = failing;
    std::size_t filtered = 0;
    const auto counting = [&](std::uint8_t*, std::size_t n) { filtered += n; };

    EXPECT_EQ(CopyFileInBlocks(from, to, counting, {}, observers), c.expected);
    EXPECT_FALSE(Exists(to)) << "what was written is deleted again";
    if (c.asRead) EXPECT_LE(filtered, c.failAfter) << "nothing past the failed read reaches the filter";
    EXPECT_TRUE(ReadBytes(from) == Pattern(c.size)) << "the source is only read";
  }

  SCOPED_TRACE("no source, and a destination already there");
  EXPECT_EQ(CopyFileInBlocks(Path("missing.bin"), to, {}, {}), BlockCopyResult::SourceUnreadable);
  EXPECT_FALSE(Exists(to));
  const Bytes there = Pattern(10);
  WriteBytes(to, there);
  EXPECT_EQ(CopyFileInBlocks(from, to, {}, {}), BlockCopyResult::DestinationUnwritable);
  EXPECT_TRUE(ReadBytes(to) == there);
}

// A filter that throws (the coding refuses bytes after the end) ends the copy
// there: the exception reaches the caller, and no thread of the copy is left
// holding either file.
TEST_F(BlockCopyTest, AFilterThatThrowsEndsTheCopyAndLetsGoOfBothFiles) {
  const std::string from = Path("from.bin"), to = Path("to.bin");
  WriteBytes(from, Pattern(3 * kCopyTransferSize + 5));
  std::size_t filtered = 0;
  const auto filter = [&](std::uint8_t*, std::size_t n) {
    filtered += n;
    if (filtered > kCopyTransferSize + kCopyBlockSize) throw std::logic_error("filter");
  };
  EXPECT_THROW(CopyFileInBlocks(from, to, filter, {}), std::logic_error);
  EXPECT_TRUE(DeleteFileA(to.c_str())) << "the destination is the caller's to delete, and nothing holds it";
  HANDLE alone = CreateFileA(from.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(alone, INVALID_HANDLE_VALUE) << "nothing holds the source open";
  if (alone != INVALID_HANDLE_VALUE) CloseHandle(alone);
}

}  // namespace
}  // namespace norvane
