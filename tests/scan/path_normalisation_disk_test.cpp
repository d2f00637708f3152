// Path normalisation against the real disk and the real system folders.
#include "scan/path_normalisation.h"

#include <gtest/gtest.h>

#include "dated_files.h"
#include "planted_machine.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "locations/system_folders.h"

namespace norvane {
namespace {

// The folder texts are compared exactly, case included, so the literals hold only on a machine
// that reports its folders in this spelling, such as "C:\windows" with a small w.
// QuerySystemFolders must give the same three texts as the single functions.
TEST(SystemFolders, AsTheSystemReportsThem) {
  char buffer[MAX_PATH] = {};
  GetWindowsDirectoryA(buffer, MAX_PATH);
  EXPECT_EQ(WindowsFolder(), buffer);
  GetSystemDirectoryA(buffer, MAX_PATH);
  EXPECT_EQ(SystemFolder(), buffer);
  EXPECT_EQ(WindowsFolder(), "C:\\windows");
  EXPECT_EQ(SystemFolder(), "C:\\windows\\system32");
  EXPECT_EQ(ProgramFilesFolder(), "C:\\Program Files");
  const SystemFolders folders = QuerySystemFolders();
  EXPECT_EQ(folders.windows, WindowsFolder());
  EXPECT_EQ(folders.system, SystemFolder());
  EXPECT_EQ(folders.programFiles, ProgramFilesFolder());
}

TEST(PathNormalisationOnDisk, WorkedExamples) {
  PlantedMachine machine("nvfs-normalise");
  const std::string root = machine.Root();
  // Expected paths are built from the lowered root because a text with a drive letter comes back
  // in lower case, although the files are planted as "App Dir\App.exe".
  const std::string lowRoot = ToLowerAscii(root);
  machine.Plant("App Dir\\App.exe");
  machine.Plant("tool.exe");
  machine.MakeFolder("only\\folders");
  // 11 bytes dated 1975: only the second arm of the presence test finds it.
  const std::string old = machine.Plant("old.exe", "eleven byte");
  SetLastWriteYear(old, 1975);

  // Bare names expect the folder in the case the system reports, with only the name lowered. Texts
  // with a variable are lowered as a whole, hence "c:\windows" in those rows.
  const SystemFolders folders = QuerySystemFolders();
  SystemFilePresence disk;
  struct Case { std::string text; std::string path; } cases[] = {
      {"\"" + root + "App Dir\\App.exe\" /background", lowRoot + "app dir\\app.exe"},
      {root + "TOOL.EXE -a -b --c=\"d e\"", lowRoot + "tool.exe"},
      {"Proc " + root + "tool.exe [d41d8cd98f00b204e9800998ecf8427e] [64]", lowRoot + "tool.exe"},
      {"svchost.exe", folders.system + "\\svchost.exe"},          // only in the system folder
      {"NOTEPAD.EXE", folders.system + "\\notepad.exe"},          // in both: the system folder wins
      {"regedit.exe", folders.windows + "\\regedit.exe"},         // only in the Windows folder
      {"%SystemRoot%\\svchost.exe -k netsvcs", "c:\\windows\\system32\\svchost.exe"},
      {"%SYSTEMROOT%\\svchost.exe", "c:\\windows\\system32\\svchost.exe"},
      {"%windir%\\regedit.exe", "c:\\windows\\regedit.exe"},
      {"nosuchprogram-nvfs.exe", ""},
      {root + "only\\folders", ""},
      {old, ToLowerAscii(old)},
  };
  // EXPECT_EQ lets the loop run on after a mismatch, and the streamed text tells which row failed.
  // The row "only\folders" needs the folder made above: it exists on disk, yet the answer must be
  // empty.
  for (const Case& c : cases) EXPECT_EQ(NormalisePath(c.text, folders, disk), c.path) << c.text;
}

}  // namespace
}  // namespace norvane
