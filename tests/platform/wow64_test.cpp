#include "platform/wow64.h"

#include <gtest/gtest.h>

#include <string>

namespace norvane {
namespace {

// The 32-bit build asks for the 64-bit view of the machine's keys only when it
// runs under WOW64; a native build, and the user's own keys, need nothing.
TEST(Wow64, MachineKeysAreOpenedInTheNativeView) {
  const struct {
    HKEY root;
    bool underWow64;
    REGSAM expected;
  } cases[] = {
      {HKEY_LOCAL_MACHINE, true, KEY_READ | KEY_WOW64_64KEY},
      {HKEY_CLASSES_ROOT, true, KEY_READ | KEY_WOW64_64KEY},
      {HKEY_CURRENT_USER, true, KEY_READ},
      {HKEY_USERS, true, KEY_READ},
      {HKEY_LOCAL_MACHINE, false, KEY_READ},
      {HKEY_CLASSES_ROOT, false, KEY_READ},
  };
  for (const auto& c : cases) EXPECT_EQ(MachineViewAccess(c.root, KEY_READ, c.underWow64), c.expected);
  EXPECT_EQ(MachineViewAccess(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true), static_cast<REGSAM>(KEY_ALL_ACCESS | KEY_WOW64_64KEY));
}

TEST(Wow64, SystemFolderPathsAreTestedWithoutRedirection) {
  const std::string system = "C:\\Windows\\system32";
  const struct {
    const char* path;
    bool underWow64;
    bool expected;
  } cases[] = {
      {"C:\\Windows\\System32\\drivers\\kbdflt.sys", true, true},
      {"c:\\windows\\system32\\svchost.exe", true, true},
      {"C:\\Windows\\system32", true, true},
      {"C:\\Windows\\System32\\drivers\\kbdflt.sys", false, false},
      {"C:\\Windows\\system32x\\a.sys", true, false},
      {"C:\\Windows\\SysWOW64\\a.sys", true, false},
      {"C:\\Program Files\\a.exe", true, false},
      {"File not found", true, false},
      {"", true, false},
  };
  for (const auto& c : cases) EXPECT_EQ(NeedsNativeFileView(c.path, system, c.underWow64), c.expected) << c.path;
  EXPECT_FALSE(NeedsNativeFileView("C:\\Windows\\system32\\a.sys", "", true));
}

// This build is 64-bit: it never runs under WOW64, so nothing changes.
TEST(Wow64, TheNativeBuildKeepsItsViews) {
  EXPECT_FALSE(RunningUnderWow64());
  EXPECT_EQ(MachineViewAccess(HKEY_LOCAL_MACHINE, KEY_READ), static_cast<REGSAM>(KEY_READ));
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  NativeFileView view(std::string(system) + "\\drivers\\x.sys");
  EXPECT_FALSE(view.Active());
}

// The 64-bit view asked of a 64-bit process is the view it has: opening with
// the flag sees the same keys.
TEST(Wow64, TheNativeViewFlagOpensTheSameKeys) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0,
                          MachineViewAccess(HKEY_LOCAL_MACHINE, KEY_READ, true), &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace
}  // namespace norvane
