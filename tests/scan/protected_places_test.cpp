/*
 * Checks how path spellings are folded into one comparable form, and which files and folders then
 * count as protected. The judge is built from a small table of folders instead of the real
 * system's, so the verdicts do not depend on the machine's own folder layout. File tests and
 * folder tests ask different questions of the same judge: a file needs a protected name in the
 * right folder or a place under the program folder, a folder must be a protected one or a parent
 * of one.
 */
#include "scan/protected_places.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

// The folders are spelled unevenly on purpose of the cases: system32 in lower case and the program
// folder with a trailing backslash, so a match depends on folding both sides.
ProtectedPlaces Places() {
  ProtectedFolders folders;
  folders.windows = "C:\\Windows";
  folders.system = "C:\\Windows\\system32";
  folders.programFiles = {"C:\\Program Files", "C:\\Program Files (x86)"};
  folders.profiles = {"C:\\Users\\me"};
  folders.programFolder = "E:\\Portable\\Norvane\\";
  return ProtectedPlaces(folders);
}

TEST(ComparablePath, SpellingsOfOnePathCompareEqual) {
  const struct {
    const char* path;
    const char* comparable;
  } cases[] = {
      {"C:\\Windows\\System32\\svchost.exe", "c:\\windows\\system32\\svchost.exe"},
      {"c:/windows//system32\\\\svchost.exe", "c:\\windows\\system32\\svchost.exe"},
      {"C:\\Windows\\Temp\\..\\System32\\.\\svchost.exe", "c:\\windows\\system32\\svchost.exe"},
      {"C:\\Windows\\System32\\svchost.exe. . ", "c:\\windows\\system32\\svchost.exe"},  // Windows drops these
      {"\\\\?\\C:\\Windows\\", "c:\\windows"},
      {"C:\\..\\..\\Windows", "c:\\windows"},  // never above the drive
      {"C:\\", "c:"},
      {"C:", "c:"},
      {"\\\\server\\share\\x", "\\\\server\\share\\x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ComparablePath(c.path), c.comparable) << c.path;
}

TEST(ProtectedPlaces, SystemFilesAndEveryFileOfTheProgramFolder) {
  const ProtectedPlaces places = Places();
  const struct {
    const char* path;
    bool isProtected;
  } cases[] = {
      {"C:\\Windows\\System32\\svchost.exe", true},
      {"c:\\WINDOWS\\SYSTEM32\\SVCHOST.EXE", true},
      {"C:\\Windows\\explorer.exe", true},
      {"C:\\Windows\\SysWOW64\\ntdll.dll", true},
      {"C:\\Windows\\System32\\kernelbase.dll", true},
      {"C:\\Windows\\Temp\\..\\System32\\lsass.exe", true},
      {"E:\\Portable\\Norvane\\norvane.exe", true},
      {"E:\\Portable\\Norvane\\Quarantine\\1.qrt", true},
      {"C:\\Windows\\Temp\\svchost.exe", false},  // a copy elsewhere is a threat like any other
      {"C:\\Windows\\System32\\drivers\\svchost.exe", false},
      {"C:\\Windows\\System32\\evil.exe", false},
      {"E:\\Portable\\Norvane2\\x.exe", false},
      {"E:\\Portable\\Norvane", false},
      {"svchost.exe", false},
      {"", false},
  };
  // Norvane2 shares only a text prefix with the program folder, so the match must end at a
  // backslash.
  for (const auto& c : cases) EXPECT_EQ(places.IsProtectedFile(c.path), c.isProtected) << c.path;
}

// Protection does not pass down: C:\Windows is protected, C:\Windows\Temp is not. C:\Users is
// protected only as the parent of the profile C:\Users\me.
TEST(ProtectedPlaces, SystemProfileAndProgramFoldersTheirParentsAndDriveRoots) {
  const ProtectedPlaces places = Places();
  const struct {
    const char* path;
    bool isProtected;
  } cases[] = {
      {"C:\\", true},
      {"Z:", true},
      {"\\", true},
      {"C:\\Windows", true},
      {"C:\\Windows\\System32\\", true},
      {"C:\\Windows\\SysWOW64", true},
      {"C:\\Program Files\\", true},
      {"C:\\Program Files (x86)", true},
      {"C:\\Users", true},
      {"C:\\Users\\me\\", true},
      {"E:\\Portable", true},
      {"E:\\Portable\\Norvane", true},
      {"C:\\Windows\\Temp", false},
      {"C:\\Windows\\System32\\drivers", false},
      {"C:\\Program Files\\Evil", false},
      {"C:\\Users\\me\\AppData", false},
      {"E:\\Portable\\Norvane\\Quarantine", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(places.IsProtectedFolder(c.path), c.isProtected) << c.path;
}

TEST(ProtectedPlaces, SystemFileNamesAlone) {
  // Pins the size of the name table, so adding or removing a name means changing this number too.
  EXPECT_EQ(kProtectedSystemFileNameCount, 26u);
  EXPECT_TRUE(IsProtectedSystemFileName("SvcHost.exe"));
  EXPECT_TRUE(IsProtectedSystemFileName("rpcrt4.dll"));
  EXPECT_FALSE(IsProtectedSystemFileName("svchosts.exe"));
}

}  // namespace
}  // namespace norvane
