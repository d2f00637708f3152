#include "scan/path_normalisation.h"

#include <gtest/gtest.h>

#include <set>

#include "base/path_text.h"

namespace norvane {
namespace {

const SystemFolders kFolders{"C:\\Windows", "C:\\Windows\\System32", "C:\\Program Files"};

// A disk made of a list of files, matched as the system matches names: without
// regard to case and ignoring trailing spaces and dots. Counts the questions.
class TableDisk : public FilePresence {
 public:
  explicit TableDisk(std::set<std::string> files) {
    for (const std::string& file : files) files_.insert(ToLowerAscii(file));
  }
  bool IsPresent(const std::string& path) override {
    ++questions;
    std::string name = ToLowerAscii(path);
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    return files_.count(name) > 0;
  }
  int questions = 0;

 private:
  std::set<std::string> files_;
};

TEST(PathVariables, SystemRootMeansTheSystemFolderInAnyCase) {
  struct Case { const char* text; const char* expanded; } cases[] = {
      {"%SystemRoot%\\x.exe", "c:\\windows\\system32\\x.exe"},
      {"%SYSTEMROOT%\\x.exe", "c:\\windows\\system32\\x.exe"},
      {"%systemdir%\\x.exe", "c:\\windows\\system32\\x.exe"},
      {"%WinDir%\\x.exe", "c:\\windows\\x.exe"},
      {"%winroot%\\x.exe", "c:\\windows\\x.exe"},
      {"\"C:\\A B\\x.exe\" -q", "c:\\a b\\x.exe -q"},
      {"%temp%\\x.exe", "%temp%\\x.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPathVariables(c.text, kFolders), c.expanded) << c.text;
}

TEST(PathNormalisation, WorkedExamples) {
  TableDisk disk({
      "c:\\program files\\app\\app.exe",
      "C:\\Windows\\System32\\drivers\\kbd.sys",
      "C:\\Windows\\System32\\svchost.exe",
      "C:\\Windows\\System32\\both.exe",
      "C:\\Windows\\both.exe",
      "C:\\Windows\\regedit.exe",
      "C:\\Windows\\System32\\x.exe",
      "C:\\Windows\\x.exe",
      "c:\\tools\\a.exe",
      "c:\\tools\\a b.exe",
  });
  struct Case { const char* text; const char* path; } cases[] = {
      // A quoted program with a switch: the path inside the quotes, lower case.
      {"\"C:\\Program Files\\App\\App.exe\" /background", "c:\\program files\\app\\app.exe"},
      // Bare names: the system folder first, then the Windows folder; the folder keeps its case.
      {"drivers\\KBD.sys", "C:\\Windows\\System32\\drivers\\kbd.sys"},
      {"svchost.exe", "C:\\Windows\\System32\\svchost.exe"},
      {"both.exe", "C:\\Windows\\System32\\both.exe"},
      {"RegEdit.exe", "C:\\Windows\\regedit.exe"},
      // Variables are inserted and lower-cased; %systemroot% is the system folder.
      {"%SystemRoot%\\x.exe", "c:\\windows\\system32\\x.exe"},
      {"%SYSTEMROOT%\\x.exe -k netsvcs", "c:\\windows\\system32\\x.exe"},
      {"%windir%\\x.exe", "c:\\windows\\x.exe"},
      // Text before the drive letter is dropped; the bracketed tail is trimmed away.
      {"Proc c:\\tools\\a.exe [d41d8cd98f00b204e9800998ecf8427e] [1234]", "c:\\tools\\a.exe"},
      {"C:\\TOOLS\\A B.EXE --flag", "c:\\tools\\a b.exe"},
      // The system finds "a.exe " as a.exe; the answer names the file without the spaces.
      {"c:\\tools\\a.exe   ", "c:\\tools\\a.exe"},
      // Nothing present, no drive letter: empty.
      {"nothing.exe", ""},
      {"rundll32.exe shell32.dll,Control_RunDLL", ""},
      // A drive-letter text that names only folders: stripped to the drive, then empty.
      {"C:\\Windows\\System32", ""},
      {"C:\\", ""},
      {":\\odd", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalisePath(c.text, kFolders, disk), c.path) << c.text;
}

TEST(PathNormalisation, EndsOnAnyInput) {
  TableDisk disk({});
  const std::string garbage = std::string(300, ':') + "c:\\" + std::string(300, '\\') + "%windir%%windir%:\\";
  EXPECT_EQ(NormalisePath(garbage, kFolders, disk), "");
  // Folders whose own names hold a variable would let the text grow again.
  const SystemFolders looping{"C:\\%windir%", "C:\\%windir%\\%systemroot%", ""};
  EXPECT_EQ(NormalisePath("c:\\%windir%\\x.exe -a", looping, disk), "");
}

TEST(PathNormalisation, RememberingNormaliserAsksTheDiskOncePerText) {
  TableDisk disk({"c:\\tools\\a.exe"});
  PathNormaliser normaliser(kFolders, disk);
  const std::string line = "Proc c:\\tools\\a.exe [d41d8cd98f00b204e9800998ecf8427e] [1234]";
  EXPECT_EQ(normaliser.Normalise(line), "c:\\tools\\a.exe");
  const int first = disk.questions;
  EXPECT_EQ(normaliser.Normalise(line), "c:\\tools\\a.exe");
  EXPECT_EQ(normaliser.Normalise("nothing.exe"), "");
  EXPECT_EQ(normaliser.Normalise("nothing.exe"), "");
  EXPECT_EQ(disk.questions, first + 3) << "only the first call for nothing.exe asks (three places)";
}

}  // namespace
}  // namespace norvane
