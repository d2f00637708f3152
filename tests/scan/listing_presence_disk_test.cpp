// The listing-backed presence tests give the answers of the exact one on the
// real disk: for the kinds of text path normalisation produces, and for the
// names where a folder listing could differ from asking for the path.
#include "scan/listing_presence.h"
#include "scan/folder_listing_presence.h"

#include <gtest/gtest.h>

#include "base/path_text.h"
#include "dated_files.h"
#include "planted_machine.h"
#include "scan/file_listing.h"
#include "scan/file_tests.h"
#include "scan/path_normalisation.h"
#include "scan/process_snapshot.h"
#include "locations/system_folders.h"

namespace norvane {
namespace {

TEST(ListingPresenceOnDisk, SameAnswersAsTheExactTest) {
  PlantedMachine machine("nvfs-listing-presence");
  const std::string root = machine.Root();
  machine.Plant("Tool.exe");
  machine.Plant("tool.exe.bak");
  machine.Plant("t.exe");
  machine.Plant("te", "");
  // These two files share a year and differ in length, 4 and 11 bytes, so date and size vary
  // separately. No expected answer is written down for them; it comes from FilePresent below.
  SetLastWriteYear(machine.Plant("told.exe", "tiny"), 1975);
  SetLastWriteYear(machine.Plant("toldbig.exe", "eleven byte"), 1975);
  machine.MakeFolder("tooldir");

  std::vector<std::string> texts = {
      root + "TOOL.EXE -x [abc] [12]", root + "tool.exe.bak.old", root + "told.exe --q", root + "toldbig.exe x",
      root + "tooldir\\x.exe", root + "t.exe. . ", root + "missing\\tool.exe arg", SystemFolder() + "\\svchost.exe -k",
  };
  SystemFilePresence exact;
  SystemFolderLister lister;
  ListingFilePresence listed(lister, exact);
  int present = 0;
  for (const std::string& text : texts) {
    // Shortens each text from the end, one character at a time, down to three, the length of a
    // drive root such as "C:\". The first text thus passes through "TOOL.EXE -x", "TOOL.EXE " and
    // "TOOL.EXE" on its way to the folder. The lower bound also keeps the unsigned counter from
    // wrapping below zero.
    for (std::size_t n = text.size(); n >= 3; --n) {
      const std::string path = text.substr(0, n);
      const bool answer = FilePresent(path);
      present += answer;
      EXPECT_EQ(listed.IsPresent(path), answer) << path;
    }
  }
  // Without this, a table that named no present file would pass by comparing absent with absent
  // throughout.
  EXPECT_GE(present, 8) << "the table holds present files";
}

TEST(ListingPresenceOnDisk, NormalisationOfProcessLinesIsUnchanged) {
  ProcessList processes;
  ASSERT_TRUE(AppendProcessSnapshot(processes));
  const SystemFolders folders = QuerySystemFolders();
  SystemFilePresence exact;
  SystemFolderLister lister;
  ListingFilePresence listed(lister, exact);
  for (const ProcessEntry& process : processes) {
    // Digest and size are the same for each process, since only the path matters here: both calls
    // get one line and differ in the presence test alone.
    const std::string line = "Proc " + process.path + " [d41d8cd98f00b204e9800998ecf8427e] [4096]";
    EXPECT_EQ(NormalisePath(line, folders, listed), NormalisePath(line, folders, exact)) << line;
  }
}

// A file whose name the ANSI code page cannot hold; folders with one are the
// case where a listing must not call a name missing.
void PlantWide(const std::string& folder, const wchar_t* name) {
  // Widens byte by byte, which is right for ASCII folder paths only. The name is appended as it
  // stands, so the folder must end with a backslash.
  std::wstring path(folder.begin(), folder.end());
  path += name;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed ASSERT leaves this helper only; the calling test goes on without the file.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "0123456789abcdef", 16, &written, nullptr);
  CloseHandle(file);
}

TEST(FolderListingPresenceOnDisk, SameAnswersAsTheExactTest) {
  PlantedMachine machine("nvfs-folder-listing");
  const std::string root = machine.Root();
  machine.Plant("Tool.exe");
  machine.Plant("A Long Program Name.exe");
  machine.Plant("te", "");
  SetLastWriteYear(machine.Plant("told.exe", "tiny"), 1975);
  SetLastWriteYear(machine.Plant("toldbig.exe", "eleven byte"), 1975);
  SetLastWriteYear(machine.Plant("future.exe", "eleven byte"), 2110);
  machine.MakeFolder("tooldir");
  machine.Plant("tooldir\\inner.dll");
  machine.MakeFolder("intl");
  machine.Plant("intl\\plain.exe");
  // By Unicode case rules the Kelvin sign lower-cases to k, and the dotless i upper-cases to I.
  // The paths below therefore ask for k.exe and i.exe in this folder, where neither plain name was
  // planted.
  PlantWide(root + "intl\\", L"\x212A.exe");   // KELVIN SIGN
  PlantWide(root + "intl\\", L"\x0131.exe");   // LATIN SMALL LETTER DOTLESS I
  char shortPath[MAX_PATH] = {};
  // The long name does not fit the 8.3 form, so the system may keep a second name for it that
  // opens the same file. The check below stops the test where there is none, as the short-name
  // rows would then only repeat the long name.
  ASSERT_NE(GetShortPathNameA((root + "A Long Program Name.exe").c_str(), shortPath, MAX_PATH), 0u);
  const std::string shortName = FileNameOf(shortPath);
  ASSERT_NE(shortName, "A Long Program Name.exe") << "the system keeps a short name";

  // Spellings where comparing names could part from asking the system: other case, trailing dots
  // and spaces, short names, folders, device names such as nul, wildcards and a path that goes up
  // through "..".
  const std::vector<std::string> paths = {
      root + "tool.exe",           root + "TOOL.EXE",       root + "Tool.exe. .",     root + "Tool.exe  ",
      root + "a long program name.exe", root + shortName,   root + ToLowerAscii(shortName),
      root + "ALONGP~9.EXE",       root + "te",             root + "told.exe",        root + "toldbig.exe",
      root + "future.exe",         root + "tooldir",        root + "tooldir\\",      root + "TOOLDIR\\inner.dll",
      root + "tooldir\\..\\tool.exe", root + "tooldir\\.", root + "missing.exe", root + "missing\\tool.exe",
      root + "tool.exe\\x",       root + " tool.exe",      root + "nul",             root + "con.txt",
      root + "intl\\plain.exe",   root + "intl\\k.exe",  root + "intl\\K.EXE",    root + "intl\\i.exe",
      root + "intl\\I.exe",       root + "intl\\x.exe",  root + "t?ol.exe",        root + "t*.exe",
      SystemFolder() + "\\svchost.exe", SystemFolder() + "\\SVCHOST.EXE", SystemFolder() + "\\nvmissing.dll",
      WindowsFolder() + "\\system32",
  };
  SystemFilePresence exact;
  SystemFolderEntryLister lister;
  FolderListingPresence listed(lister, exact);
  int present = 0;
  for (const std::string& path : paths) {
    // The expected answer is asked of the disk afresh for each path, while the one lister-backed
    // object serves the whole table, so anything it remembers from earlier paths is checked too.
    const bool answer = FilePresent(path);
    present += answer;
    EXPECT_EQ(listed.IsPresent(path), answer) << path;
  }
  EXPECT_GE(present, 10) << "the table holds present files";
}

TEST(FolderListingPresenceOnDisk, TheBoundLeavesLargeFoldersToTheExactTest) {
  PlantedMachine machine("nvfs-folder-bound");
  for (int i = 0; i < 5; ++i) machine.Plant("f" + std::to_string(i) + ".exe");
  SystemFolderEntryLister lister;
  // The bound is inclusive: seven entries fit a bound of seven.
  EXPECT_EQ(lister.ListFolder(machine.Root(), 7)->size(), 7u) << "five files, \".\" and \"..\"";
  // No value means the folder was not listed in full, while the missing folder below gives an
  // empty list. Mixing the two up would turn "not known" into "nothing there".
  EXPECT_FALSE(lister.ListFolder(machine.Root(), 6)) << "one entry more than the bound";
  EXPECT_TRUE(lister.ListFolder(machine.Root() + "missing\\", 6)->empty());
}

}  // namespace
}  // namespace norvane
