// The file questions against real files in a planted folder under Wine.
#include "scan/file_tests.h"

#include <gtest/gtest.h>

#include <string>

#include "dated_files.h"
#include "planted_machine.h"
#include "scan/md5_text.h"
#include "locations/system_folders.h"

namespace norvane {
namespace {

class FileTestsTest : public ::testing::Test {
 protected:
  FileTestsTest() : machine_("nvfs-file-tests") {}

  std::string PlantDated(const std::string& name, std::size_t bytes, int year) {
    const std::string path = machine_.Plant(name, std::string(bytes, 'z'));
    SetLastWriteYear(path, year);
    return path;
  }

  PlantedMachine machine_;
};

TEST_F(FileTestsTest, PresenceByEitherArm) {
  const std::string root = machine_.Root();
  PlantDated("ten_2001.bin", 10, 2001);
  PlantDated("empty_2001.bin", 0, 2001);
  PlantDated("ten_1975.bin", 10, 1975);
  PlantDated("eleven_1975.bin", 11, 1975);
  PlantDated("ten_2110.bin", 10, 2110);
  PlantDated("eleven_2110.bin", 11, 2110);
  machine_.MakeFolder("subfolder");
  struct Case { std::string path; bool present; } cases[] = {
      {root + "ten_2001.bin", true},        // found, time fits
      {root + "empty_2001.bin", true},
      {root + "ten_1975.bin", false},       // time before 1980 and only 10 bytes
      {root + "eleven_1975.bin", true},     // the second arm: opens with 11 bytes
      {root + "ten_2110.bin", false},       // after 2107 the time does not fit either
      {root + "eleven_2110.bin", true},
      {root + "TEN_2001.BIN", true},        // the system's case rules
      {root + "ten_2001.bin.", true},       // and its trailing-dot rule
      {root + "ten_2*.bin", true},          // wildcards match
      {root + "eleven_1*.bin", false},      // old time, and a wildcard path does not open
      {root + "ten_1*.bin", false},
      {root + "sub*", false},               // the only match is a folder
      {root + "subfolder", false},
      {root + "subfolder\\", false},
      {root + "missing.bin", false},
      {root + "missing\\missing.bin", false},
      {root + "ten_2001.bin\\", false},
      {SystemFolder() + "\\" + root + "ten_2001.bin", false},
      {root + "bad|name.bin", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilePresent(c.path), c.present) << c.path;
    EXPECT_EQ(FilePresentByBothArms(c.path), c.present) << "shortcuts answer alike: " << c.path;
  }
}

TEST_F(FileTestsTest, SizeAndSizeBySearch) {
  const std::string root = machine_.Root();
  PlantDated("ten.bin", 10, 2001);
  PlantDated("old.bin", 12, 1975);
  machine_.Plant("empty.bin", "");
  machine_.MakeFolder("folder");
  struct Case { std::string path; std::int32_t size; std::int32_t bySearch; } cases[] = {
      {root + "ten.bin", 10, 10},
      {root + "old.bin", 12, 12},
      {root + "empty.bin", 0, 0},
      {root + "missing.bin", 0, -1},
      {root + "folder", 0, 0},   // the search allows folders
      {root + "te*.bin", 0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileSize(c.path), c.size) << c.path;
    EXPECT_EQ(FileSizeBySearch(c.path), c.bySearch) << c.path;
  }
}

TEST_F(FileTestsTest, Md5TextOfFiles) {
  const std::string root = machine_.Root();
  machine_.Plant("empty.bin", "");
  machine_.Plant("abc.bin", "abc");
  machine_.MakeFolder("folder");
  struct Case { std::string path; const char* md5; } cases[] = {
      {root + "empty.bin", "d41d8cd98f00b204e9800998ecf8427e"},
      {root + "abc.bin", "900150983cd24fb0d6963f7d28e17f72"},
      {root + "missing.bin", "d41d8cd98f00b204e9800998ecf8427e"},   // cannot be opened
      {root + "folder", "d41d8cd98f00b204e9800998ecf8427e"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileMd5Text(c.path), c.md5) << c.path;
}

TEST_F(FileTestsTest, Md5TextOfALargeFileReadOrMapped) {
  // 64 MiB and a little more: many read blocks and a short last one; with a
  // range locked by another handle, two windows of the mapping instead.
  const std::size_t size = (64u << 20) + 4099;
  std::string content(size, '\0');
  for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  const std::string path = machine_.Plant("big.bin", content);
  EXPECT_EQ(FileMd5Text(path), "a01ae63cbc34d110ebd3f020787847ab");
  EXPECT_EQ(FileMd5Text(path), Md5TextOf(content));

  HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(LockFile(holder, static_cast<DWORD>(size - 10), 0, 5, 0)) << "a range in the last block";
  EXPECT_EQ(FileMd5Text(path), "a01ae63cbc34d110ebd3f020787847ab");
  UnlockFile(holder, static_cast<DWORD>(size - 10), 0, 5, 0);
  CloseHandle(holder);
}

TEST_F(FileTestsTest, Md5TextOfProgramSizedFilesReadInSmallerBlocks) {
  // Files of a few megabytes are read in blocks of 256 KiB: at, just over and
  // well past a block, and just under the size from which larger blocks are used.
  for (const std::size_t size : {std::size_t{256} << 10, (std::size_t{256} << 10) + 1, (std::size_t{5} << 20) + 4099,
                                 (std::size_t{32} << 20) - 1}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 13 + i / 509) & 0xff);
    const std::string path = machine_.Plant("program.bin", content);
    EXPECT_EQ(FileMd5Text(path), Md5TextOf(content)) << size << " bytes";
  }
}

TEST_F(FileTestsTest, Md5TextOfAFileOpenForWritingByAnotherHandle) {
  const std::string path = machine_.Plant("busy.bin", "abc");
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(FileMd5Text(path), "900150983cd24fb0d6963f7d28e17f72");
  CloseHandle(writer);
}

// How another holder of the file changes the answer: a holder that shares
// reading changes nothing, one that shares nothing leaves the empty-input
// digest, and a locked range is read past (Windows refuses ReadFile there and
// the mapping takes over; Wine reads past it either way).
TEST_F(FileTestsTest, Md5TextOfAFileThatOthersHold) {
  struct Case {
    const char* what;
    DWORD share;
    bool lockRange;
    const char* md5;
  } cases[] = {
      {"held for writing, shared", FILE_SHARE_READ | FILE_SHARE_WRITE, false, "900150983cd24fb0d6963f7d28e17f72"},
      {"held, nothing shared", 0, false, kEmptyMd5Text},
      {"a locked range", FILE_SHARE_READ | FILE_SHARE_WRITE, true, "900150983cd24fb0d6963f7d28e17f72"},
  };
  for (const Case& c : cases) {
    const std::string path = machine_.Plant("held.bin", "abc");
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, c.share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE) << c.what;
    if (c.lockRange) ASSERT_TRUE(LockFile(holder, 0, 0, 2, 0)) << c.what;
    EXPECT_EQ(FileMd5Text(path), c.md5) << c.what;
    if (c.lockRange) UnlockFile(holder, 0, 0, 2, 0);
    CloseHandle(holder);
  }
}

}  // namespace
}  // namespace norvane
