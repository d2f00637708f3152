// The ignore lists' files: what a save writes, and what a load makes of every
// kind of damaged or short file.
#include "ignore/ignore_lists.h"
#include "ignore/ignore_match.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../database/test_files.h"

namespace norvane::testing {
namespace {

// Reads the bytes untranslated, so the comparisons below also check the line endings.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The two texts carry different prefixes and the path, so lines that were swapped or taken from
// another entry would show up in a comparison.
TFileIgnoreList FileEntry(const std::string& path, int n1, int n2, bool f1, bool f2) {
  TFileIgnoreList e;
  e.EntryKind = "File";
  e.IgnoredPath = path;
  e.Text3 = "t3 " + path;
  e.Text4 = "t4 " + path;
  e.Number1 = n1;
  e.Number2 = n2;
  e.Flag1 = f1;
  e.Flag2 = f2;
  return e;
}

// An empty value name gives the information "info of " with a blank at its end, which a save has
// to keep.
TRegIgnoreList RegEntry(int root, const std::string& key, const std::string& value, bool isNew) {
  TRegIgnoreList e;
  e.RootKeyCode = root;
  e.KeyPath = key;
  e.ValueName = value;
  e.Information = "info of " + value;
  e.ValueData = "C:\\data.exe";
  e.IsNewValue = isNew;
  return e;
}

TEST(IgnoreLists, SavesWriteTheExactLinesAndLoadThemBack) {
  TempFolder folder;
  IgnoreLists lists;
  ASSERT_TRUE(lists.SaveFileIgnoreList(folder.File(kFileIgnoreListName)));
  ASSERT_TRUE(lists.SaveRegIgnoreList(folder.File(kRegIgnoreListName)));
  EXPECT_EQ(Read(folder.File(kFileIgnoreListName)), "0\r\n");
  EXPECT_EQ(Read(folder.File(kRegIgnoreListName)), "0\r\n");

  lists.AddFileIgnoreEntry(FolderIgnoreEntry("C:\\Tools"));
  // A negative number and the largest 32-bit one, to show that both ends of the range survive the
  // round trip.
  lists.AddFileIgnoreEntry(FileEntry("C:\\a.exe", -7, 2147483647, true, false));
  lists.AddRegIgnoreEntry(RegEntry(2, "Software\\Run", "Tool", true));
  lists.AddRegIgnoreEntry(RegEntry(-1, "Key", "", false));
  ASSERT_TRUE(lists.SaveFileIgnoreList(folder.File(kFileIgnoreListName)));
  ASSERT_TRUE(lists.SaveRegIgnoreList(folder.File(kRegIgnoreListName)));
  // The count comes first, then eight lines for each entry: kind, path, two texts, two numbers,
  // two flags. An empty text still takes its line. FolderIgnoreEntry adds the ";" to the path and
  // sets only the second flag.
  EXPECT_EQ(Read(folder.File(kFileIgnoreListName)),
            "2\r\nFolder\r\nC:\\Tools;\r\n\r\n\r\n0\r\n0\r\n0\r\n1\r\n"
            "File\r\nC:\\a.exe\r\nt3 C:\\a.exe\r\nt4 C:\\a.exe\r\n-7\r\n2147483647\r\n1\r\n0\r\n");
  // Here an entry takes six lines: root code, key, value name, information, data and the new mark.
  EXPECT_EQ(Read(folder.File(kRegIgnoreListName)),
            "2\r\n2\r\nSoftware\\Run\r\nTool\r\ninfo of Tool\r\nC:\\data.exe\r\n1\r\n"
            "-1\r\nKey\r\n\r\ninfo of \r\nC:\\data.exe\r\n0\r\n");

  IgnoreLists loaded;
  ASSERT_TRUE(loaded.LoadFileIgnoreList(folder.File(kFileIgnoreListName)));
  ASSERT_TRUE(loaded.LoadRegIgnoreList(folder.File(kRegIgnoreListName)));
  EXPECT_EQ(loaded.FileIgnoreEntries(), lists.FileIgnoreEntries());
  EXPECT_EQ(loaded.RegIgnoreEntries(), lists.RegIgnoreEntries());
}

TEST(IgnoreLists, ASaveTakesTheFilExtension) {
  TempFolder folder;
  IgnoreLists lists;
  lists.AddRegIgnoreEntry(RegEntry(1, "K", "V", false));
  ASSERT_TRUE(lists.SaveRegIgnoreList(folder.File("list.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("list.txt")));
  // The first line is the count and the second the entry's root code, both 1.
  EXPECT_EQ(Read(folder.File("list.fil")).substr(0, 6), "1\r\n1\r\n");
}

// The format cannot hold a line break; writing one would shift every later
// line. Such a list is refused and the file on disk stays as it was, as it
// does when the save cannot be written at all.
TEST(IgnoreLists, AFailedSaveKeepsTheListOnDiskWhole) {
  TempFolder folder;
  const std::string path = folder.File(kFileIgnoreListName);
  IgnoreLists lists;
  lists.AddFileIgnoreEntry(FolderIgnoreEntry("C:\\Kept"));
  ASSERT_TRUE(lists.SaveFileIgnoreList(path));
  const std::string before = Read(path);

  // The good entry comes before the broken one, so a save that wrote lines until it met the break
  // would already have changed the file.
  lists.AddFileIgnoreEntry(FolderIgnoreEntry("C:\\Two\r\nLines"));
  EXPECT_FALSE(lists.SaveFileIgnoreList(path));
  EXPECT_EQ(Read(path), before);
  // Without the broken entry the list could be saved again, so the failure in the missing folder
  // below is due to the path alone.
  lists.ClearFileIgnoreEntries();
  // A bare line feed is refused like a CR LF pair, and a refused save creates no file.
  lists.AddRegIgnoreEntry(RegEntry(2, "Key\nBroken", "V", false));
  EXPECT_FALSE(lists.SaveRegIgnoreList(folder.File(kRegIgnoreListName)));
  EXPECT_FALSE(std::filesystem::exists(folder.File(kRegIgnoreListName)));

  EXPECT_FALSE(lists.SaveFileIgnoreList(folder.File("no such folder/FileIgnoreL.fil")));
  // No temporary file is left beside the list.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Folder()), {}), 1);
}

// What the list holds before each load. A case that expects it back was refused at its count; any
// other result shows that the old entries were dropped.
const std::vector<TFileIgnoreList> kEarlier{FolderIgnoreEntry("C:\\Earlier")};

// A false result can still come with entries: those read completely before the bad line stay in
// the list.
struct FileLoadCase {
  const char* what;
  const char* text;
  bool result;
  std::vector<TFileIgnoreList> entries;
};

// The arguments follow the order of the lines in the file.
TFileIgnoreList Fields(const char* kind, const char* path, const char* t3, const char* t4, int n1, int n2, bool f1,
                       bool f2) {
  TFileIgnoreList e;
  e.EntryKind = kind;
  e.IgnoredPath = path;
  e.Text3 = t3;
  e.Text4 = t4;
  e.Number1 = n1;
  e.Number2 = n2;
  e.Flag1 = f1;
  e.Flag2 = f2;
  return e;
}

TEST(IgnoreLists, FileListLoadsShortAndDamagedFilesAsTheyWereAlwaysRead) {
  const TFileIgnoreList a = Fields("File", "C:\\a.exe", "x", "y", 1, 2, true, false);
  const TFileIgnoreList b = Fields("Folder", "C:\\b;", "", "", 0, 0, false, true);
  // Lines past the end read as blank, which gives empty texts and zeros. A flag is true for
  // exactly "1" and false for "0"; any other line keeps the flag of the entry before, or false in
  // the first entry. So after flags 1 and 0, the lines "yes" and blank give true and false again,
  // while "10" and " 1" in a first entry give false twice. Numbers skip blank lines and leading
  // blanks and ignore words after them. A count of 2000000000 in a file of three lines gives three
  // entries, but 4000000000 does not fit 32 bits and is refused.
  const FileLoadCase cases[] = {
      {"empty file", "", true, {}},
      {"zero", "0\r\n", true, {}},
      {"negative count", "-3\r\n", true, {}},
      {"two entries", "2\r\nFile\r\nC:\\a.exe\r\nx\r\ny\r\n1\r\n2\r\n1\r\n0\r\nFolder\r\nC:\\b;\r\n\r\n\r\n0\r\n0\r\n0\r\n1\r\n",
       true, {a, b}},
      {"bare line feeds, blanks around numbers, words after them",
       "  2 entries\nFile\nC:\\a.exe\nx\ny\n 1 one\n2\t\n1\n0\nFolder\nC:\\b;\n\n\n0\n0\n0\n1\n", true, {a, b}},
      {"says 3, holds 2: the third is empty with the second's flags",
       "3\r\nFile\r\nC:\\a.exe\r\nx\r\ny\r\n1\r\n2\r\n1\r\n0\r\nFolder\r\nC:\\b;\r\n\r\n\r\n0\r\n0\r\n0\r\n1\r\n", true,
       {a, b, Fields("", "", "", "", 0, 0, false, true)}},
      {"a flag line of other text keeps the previous entry's flag",
       "2\r\nFile\r\nC:\\a.exe\r\nx\r\ny\r\n1\r\n2\r\n1\r\n0\r\nFolder\r\nC:\\b;\r\n\r\n\r\n0\r\n0\r\nyes\r\n\r\n", true,
       {a, Fields("Folder", "C:\\b;", "", "", 0, 0, true, false)}},
      {"a first entry's odd flag is false", "1\r\nK\r\nP\r\n\r\n\r\n0\r\n0\r\n10\r\n 1\r\n", true,
       {Fields("K", "P", "", "", 0, 0, false, false)}},
      {"numbers after blank lines", "\r\n\r\n1\r\nK\r\nP\r\nA\r\nB\r\n\r\n\r\n7\r\n8\r\n1\r\n1\r\n", true,
       {Fields("K", "P", "A", "B", 7, 8, true, true)}},
      {"a number that is not one stops the load after the entries read",
       "2\r\nFile\r\nC:\\a.exe\r\nx\r\ny\r\n1\r\n2\r\n1\r\n0\r\nFolder\r\nC:\\b;\r\n\r\n\r\nzero\r\n0\r\n0\r\n1\r\n",
       false, {a}},
      {"a number past 32 bits is not one", "1\r\nK\r\nP\r\n\r\n\r\n2147483648\r\n0\r\n0\r\n0\r\n", false, {}},
      {"a damaged count appends no more entries than the file has lines", "4000000000\r\n", false, kEarlier},
      {"a huge count in range", "2000000000\r\nK\r\nP\r\n", true,
       {Fields("K", "P", "", "", 0, 0, false, false), Fields("", "", "", "", 0, 0, false, false),
        Fields("", "", "", "", 0, 0, false, false)}},
      {"a count of letters leaves the list as it was", "three\r\nFile\r\n", false, kEarlier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reader changes the list in place, so each case starts from a fresh copy.
    std::vector<TFileIgnoreList> entries = kEarlier;
    EXPECT_EQ(ReadFileIgnoreList(c.text, entries), c.result);
    EXPECT_EQ(entries, c.entries);
  }
}

TEST(IgnoreLists, RegistryListLoadsShortAndDamagedFiles) {
  TRegIgnoreList first = RegEntry(2, "Software\\Run", "Tool", true);
  // The entry expected for a missing second one: nothing in it but the new mark, carried over from
  // the entry before it.
  TRegIgnoreList filler;
  filler.IsNewValue = true;
  const struct {
    const char* what;
    const char* text;
    bool result;
    std::vector<TRegIgnoreList> entries;
  } cases[] = {
      {"one entry", "1\r\n2\r\nSoftware\\Run\r\nTool\r\ninfo of Tool\r\nC:\\data.exe\r\n1\r\n", true, {first}},
      {"says 2, holds 1", "2\r\n2\r\nSoftware\\Run\r\nTool\r\ninfo of Tool\r\nC:\\data.exe\r\n1\r\n", true,
       {first, filler}},
      {"a root that is not a number", "1\r\nHKLM\r\nKey\r\n", false, {}},
      {"a count of letters", "x\r\n", false, {RegEntry(0, "Earlier", "", false)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The earlier entry survives a count that is not a number, but is gone when the count was good
    // and the root code was not.
    std::vector<TRegIgnoreList> entries{RegEntry(0, "Earlier", "", false)};
    EXPECT_EQ(ReadRegIgnoreList(c.text, entries), c.result);
    EXPECT_EQ(entries, c.entries);
  }
}

// Unlike a damaged file, which may leave the list empty or partly filled, one that cannot be
// opened changes nothing.
TEST(IgnoreLists, AFileThatCannotBeOpenedLeavesTheListsUntouched) {
  TempFolder folder;
  IgnoreLists lists;
  lists.AddFileIgnoreEntry(FolderIgnoreEntry("C:\\Kept"));
  lists.AddRegIgnoreEntry(RegEntry(1, "Kept", "V", false));
  EXPECT_FALSE(lists.LoadFileIgnoreList(folder.File("missing.fil")));
  EXPECT_FALSE(lists.LoadRegIgnoreList(folder.File("missing.fil")));
  EXPECT_EQ(lists.FileIgnoreEntries().size(), 1u);
  EXPECT_EQ(lists.RegIgnoreEntries().size(), 1u);
}

TEST(IgnoreLists, RemoveTakesOnlyAPositionInsideTheList) {
  IgnoreLists lists;
  for (const char* folder : {"C:\\0", "C:\\1", "C:\\2"}) lists.AddFileIgnoreEntry(FolderIgnoreEntry(folder));
  lists.AddRegIgnoreEntry(RegEntry(1, "K", "V", false));
  // The refused positions are one below the start and, for both lists, one equal to the size: 3 of
  // three entries and 1 of one.
  EXPECT_FALSE(lists.RemoveFileIgnoreEntry(-1));
  EXPECT_FALSE(lists.RemoveFileIgnoreEntry(3));
  EXPECT_FALSE(lists.RemoveRegIgnoreEntry(1));
  EXPECT_TRUE(lists.RemoveFileIgnoreEntry(1));
  ASSERT_EQ(lists.FileIgnoreEntries().size(), 2u);
  // The later entry moved down from position 2 to 1. The ";" is the folder mark that
  // FolderIgnoreEntry added.
  EXPECT_EQ(lists.FileIgnoreEntries()[1].IgnoredPath, "C:\\2;");
  EXPECT_TRUE(lists.RemoveRegIgnoreEntry(0));
  EXPECT_TRUE(lists.RegIgnoreEntries().empty());
  lists.ClearFileIgnoreEntries();
  EXPECT_TRUE(lists.FileIgnoreEntries().empty());
}

TEST(IgnoreMatch, FilesAndFoldersAreComparedAsTheSystemComparesPaths) {
  TFileIgnoreList file;
  file.EntryKind = "File";
  file.IgnoredPath = "C:\\Tools\\Run.exe";
  // One folder is given with a closing backslash and one is a drive root, which always has one;
  // neither may end up needing two separators before a file name.
  const std::vector<TFileIgnoreList> entries{file, FolderIgnoreEntry("D:\\Kept\\"), FolderIgnoreEntry("E:\\")};
  // A file entry matches the whole path without regard to case, so Run.exe.bak is not covered. A
  // folder entry covers itself and everything below it at any depth, but D:\Keeper only shares its
  // first letters with D:\Kept and stays out. An empty path matches nothing, not even a drive
  // root.
  const struct {
    const char* path;
    bool ignored;
  } cases[] = {
      {"C:\\Tools\\Run.exe", true},     {"c:\\tools\\RUN.EXE", true},   {"C:\\Tools\\Run.exe.bak", false},
      {"C:\\Tools", false},             {"D:\\Kept\\a.exe", true},      {"d:\\kept\\deep\\er\\b.dll", true},
      {"D:\\Kept", true},           {"D:\\Keeper\\a.exe", false},   {"E:\\any\\where.exe", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsIgnoredFile(entries, c.path), c.ignored) << c.path;

  TRegIgnoreList value;
  value.RootKeyCode = 2;
  value.KeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  value.ValueName = "Tool";
  const std::vector<TRegIgnoreList> values{value};
  // Case and a closing backslash on the key make no difference. The root code and the full value
  // name do, as the next two checks show.
  EXPECT_TRUE(IsIgnoredRegValue(values, 2, "software\\microsoft\\windows\\currentversion\\run\\", "TOOL"));
  EXPECT_FALSE(IsIgnoredRegValue(values, 1, value.KeyPath, "Tool"));
  EXPECT_FALSE(IsIgnoredRegValue(values, 2, value.KeyPath, "Tool2"));
}

}  // namespace
}  // namespace norvane::testing
