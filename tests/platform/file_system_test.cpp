// The file-system helper on real files and folders under Wine.
#include "platform/file_system.h"
#include "platform/fixed_drives.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace norvane {
namespace {

// Gives a test a folder of its own below the temporary folder. The process id in the name keeps
// test runs that overlap apart.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA returns the path with its trailing backslash, so the name is appended directly.
    root_ = std::string(temp) + "nvfs_" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr));
  }
  // RemoveDirectoryA removes only empty folders, so files go first, then the subfolder, then the
  // root. A test that writes a file under another name has to add it to this list, or the root
  // stays behind.
  void TearDown() override {
    for (const char* name : {"\\plain.txt", "\\hidden.txt"}) {
      // DeleteFileA refuses a read-only file, so the attributes are reset first.
      SetFileAttributesA((root_ + name).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA((root_ + name).c_str());
    }
    RemoveDirectoryA((root_ + "\\folder").c_str());
    RemoveDirectoryA(root_.c_str());
  }
  std::string Write(const std::string& name, const std::string& text, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    const std::string path = root_ + "\\" + name;
    // CREATE_NEW fails if the file exists, so using a name twice in one test is reported.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    SetFileAttributesA(path.c_str(), attributes);
    return path;
  }

  std::string root_;
};

TEST_F(FileSystemTest, FilesFoldersAndNothingAreToldApart) {
  const std::string folder = root_ + "\\folder";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  // Building the table also creates the two files, before the loop runs. A size of 0 is an empty
  // file, while -1 means there is no file to measure, which includes folders.
  const struct {
    std::string path;
    bool file;
    bool folder;
    std::int64_t size;
  } cases[] = {
      {Write("plain.txt", "twelve bytes"), true, false, 12},
      {Write("hidden.txt", "", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY), true, false,
       0},
      {folder, false, true, -1},
      {folder + "\\", false, true, -1},
      {root_ + "\\missing.txt", false, false, -1},
      {root_ + "\\missing\\deeper.txt", false, false, -1},
      {"", false, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExists(c.path), c.file);
    EXPECT_EQ(FolderExists(c.path), c.folder);
    EXPECT_EQ(FileSizeOf(c.path), c.size);
  }
}

// Wine's prefix has drive C: and the host's root as Z:, both fixed; each root
// keeps its backslash, as the full scan's drive list needs it.
TEST(FixedDrives, ListEveryFixedRootWithItsBackslash) {
  const std::vector<std::string> roots = FixedDriveRoots();
  // Stops the test before front() would be called on an empty list.
  ASSERT_GE(roots.size(), 2u);
  EXPECT_EQ(roots.front(), "C:\\");
  EXPECT_NE(std::find(roots.begin(), roots.end(), "Z:\\"), roots.end());
  for (const std::string& root : roots) {
    // Drive letter, colon and backslash.
    EXPECT_EQ(root.size(), 3u) << root;
    EXPECT_EQ(GetDriveTypeA(root.c_str()), static_cast<UINT>(DRIVE_FIXED)) << root;
  }
}

}  // namespace
}  // namespace norvane
