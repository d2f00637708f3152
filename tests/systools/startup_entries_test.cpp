/*
 * Tests the entries of the startup page against the real registry and file system: loading them
 * from eight keys and two Startup folders, and moving or deleting a value when its row changes.
 * The keys are the Run and services keys of both roots, each with a backup twin whose values count
 * as disabled. A registry row carries a code for its key, and a change finds both keys of the pair
 * from that code. Both fixtures work under HKEY_LOCAL_MACHINE as well, so the tests need the right
 * to write there.
 */
#include "systools/startup_entries.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <memory>

#include "machine_state.h"
#include "base/path_text.h"
#include "systools/startup_locations.h"

namespace norvane {
namespace {

using namespace std::string_literals;
using namespace testing;

// All eight keys of the startup page; each test starts with none of our values in them.
class StartupRegistry : public ::testing::Test {
 protected:
  // Two roots, two kinds of key and two states make the eight keys. Each is put under its guard
  // before its leftover test values are deleted, so the guard sees the key untouched. Without the
  // deletion, values from an aborted run would upset the entry counts.
  void SetUp() override {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
      for (bool services : {false, true})
        for (bool backup : {false, true}) {
          const std::string key = StartupKeyPath(services, backup);
          guards_.push_back(std::make_unique<RegKeyGuard>(root, key));
          for (const char* name : {"nvtest_a", "nvtest_b", "nvtest_c"}) DeleteRegValue(root, key, name);
        }
  }
  // The test values go while the guards still exist, so that each guard, when it ends, finds its
  // key without them.
  void TearDown() override {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
      for (bool services : {false, true})
        for (bool backup : {false, true})
          for (const char* name : {"nvtest_a", "nvtest_b", "nvtest_c"})
            DeleteRegValue(root, StartupKeyPath(services, backup), name);
    guards_.clear();
  }

  // Our entries only, in load order.
  static std::vector<StartupRegistryEntry> OurEntries() {
    // Drops the entries that belong to the machine's own programs. The rest keep the order in
    // which they were loaded, which the load order test relies on.
    std::vector<StartupRegistryEntry> ours;
    for (StartupRegistryEntry& e : LoadRegistryStartupEntries())
      if (e.name.rfind("nvtest_", 0) == 0) ours.push_back(std::move(e));
    return ours;
  }

  std::vector<std::unique_ptr<RegKeyGuard>> guards_;
};

// The first argument picks the services key, the second the backup twin. The path is the same
// under both roots, so the root is named at each call.
const std::string kRun = StartupKeyPath(false, false);
const std::string kRunBak = StartupKeyPath(false, true);
const std::string kRunServices = StartupKeyPath(true, false);
const std::string kRunServicesBak = StartupKeyPath(true, true);

TEST_F(StartupRegistry, LoadsEveryCodeInOrderWithItsState) {
  // Written in the reverse of the load order, to see that the order is the codes'.
  WriteRegString(HKEY_LOCAL_MACHINE, kRunServicesBak, "nvtest_a", "C:\\lm\\services_bak.exe");
  WriteRegString(HKEY_LOCAL_MACHINE, kRunServices, "nvtest_a", "C:\\lm\\services.exe");
  WriteRegString(HKEY_LOCAL_MACHINE, kRunBak, "nvtest_a", "C:\\lm\\run_bak.exe");
  WriteRegString(HKEY_LOCAL_MACHINE, kRun, "nvtest_a", "rundll32.exe C:\\LM\\Lib.dll,Entry");
  WriteRegString(HKEY_CURRENT_USER, kRunServicesBak, "nvtest_a", "C:\\cu\\services_bak.exe");
  WriteRegString(HKEY_CURRENT_USER, kRunServices, "nvtest_a", "C:\\cu\\services.exe");
  WriteRegString(HKEY_CURRENT_USER, kRunBak, "nvtest_a", "C:\\cu\\run_bak.exe");
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_a", "\"C:\\CU\\Run.exe\" /tray");

  const auto entries = OurEntries();
  // The current user comes before the machine, and within a root each key is followed by its twin;
  // _S marks a services key and _B a twin. The command is the data as stored, while programPath is
  // in lower case without quotes or arguments. For rundll32 it is the library: "rundll32.exe
  // C:\LM\Lib.dll,Entry" gives c:\lm\lib.dll.
  const struct {
    const char* code;
    const char* command;
    const char* programPath;
    bool enabled;
  } expected[] = {
      {"HKCU", "\"C:\\CU\\Run.exe\" /tray", "c:\\cu\\run.exe", true},
      {"HKCU_B", "C:\\cu\\run_bak.exe", "c:\\cu\\run_bak.exe", false},
      {"HKCU_S", "C:\\cu\\services.exe", "c:\\cu\\services.exe", true},
      {"HKCU_S_B", "C:\\cu\\services_bak.exe", "c:\\cu\\services_bak.exe", false},
      {"HKLM", "rundll32.exe C:\\LM\\Lib.dll,Entry", "c:\\lm\\lib.dll", true},
      {"HKLM_B", "C:\\lm\\run_bak.exe", "c:\\lm\\run_bak.exe", false},
      {"HKLM_S", "C:\\lm\\services.exe", "c:\\lm\\services.exe", true},
      {"HKLM_S_B", "C:\\lm\\services_bak.exe", "c:\\lm\\services_bak.exe", false},
  };
  // Has to stop the test on failure, because the loop uses the same index for both lists and a
  // surplus entry would read past the end of expected.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, "nvtest_a");
    EXPECT_EQ(entries[i].code, expected[i].code);
    EXPECT_EQ(entries[i].command, expected[i].command);
    EXPECT_EQ(entries[i].programPath, expected[i].programPath);
    EXPECT_EQ(entries[i].enabled, expected[i].enabled) << expected[i].code;
  }
}

TEST_F(StartupRegistry, NonStringValuesShowTheirDataAsText) {
  // A DWORD is stored with its lowest byte first, so 2a 00 00 00 is 0x2a and shows as 42. The s
  // suffix keeps the zero bytes, at which a plain C string would end.
  WriteRegValue(HKEY_CURRENT_USER, kRun, "nvtest_a", REG_DWORD, "\x2a\0\0\0"s);
  // Binary data shows as pairs of upper-case hex digits with a blank between them.
  WriteRegValue(HKEY_CURRENT_USER, kRun, "nvtest_b", REG_BINARY, "\x01\xab"s);
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_c", "%ProgramFiles%\\x.exe", REG_EXPAND_SZ);
  auto entries = OurEntries();
  ASSERT_EQ(entries.size(), 3u);
  // The order of values within one key depends on the system, so they are sorted by name before
  // they are picked by index.
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
  EXPECT_EQ(entries[0].command, "42");
  EXPECT_EQ(entries[1].command, "01 AB");
  EXPECT_EQ(entries[2].command, "%ProgramFiles%\\x.exe");   // not expanded
}

TEST_F(StartupRegistry, DisableMovesIntoTheBakTwinAndEnableMovesBack) {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (bool services : {false, true}) {
      const std::string active = StartupKeyPath(services, false);
      const std::string backup = StartupKeyPath(services, true);
      // Gives the active key's code, such as HKLM_S for the machine's services key. Both calls
      // below use it, so enabling has to work out the twin from the active key's code.
      const std::string code = std::string(root == HKEY_CURRENT_USER ? "HKCU" : "HKLM") + (services ? "_S" : "");
      DeleteRegTree(root, backup);   // created when missing
      WriteRegString(root, active, "nvtest_a", "C:\\x\\a.exe -q");

      ChangeStartupEntry(code, "nvtest_a", /*enable=*/false, /*remove=*/false);
      EXPECT_EQ(RegString(root, backup, "nvtest_a"), "C:\\x\\a.exe -q") << code;
      EXPECT_FALSE(ReadRegValue(root, active, "nvtest_a")) << code;

      // The row still carries its load code; the check box decides the direction.
      ChangeStartupEntry(code, "nvtest_a", /*enable=*/true, /*remove=*/false);
      EXPECT_EQ(RegString(root, active, "nvtest_a"), "C:\\x\\a.exe -q") << code;
      EXPECT_FALSE(ReadRegValue(root, backup, "nvtest_a")) << code;
    }
  }
}

TEST_F(StartupRegistry, AMovedValueKeepsItsTypeAndData) {
  // The type must survive the move: as a plain REG_SZ, %SystemRoot% would no longer be expanded
  // when the program is started.
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_a", "%SystemRoot%\\tool.exe", REG_EXPAND_SZ);
  WriteRegValue(HKEY_CURRENT_USER, kRun, "nvtest_b", REG_DWORD, "\x07\0\0\0"s);
  ChangeStartupEntry("HKCU", "nvtest_a", false, false);
  ChangeStartupEntry("HKCU", "nvtest_b", false, false);
  const auto a = ReadRegValue(HKEY_CURRENT_USER, kRunBak, "nvtest_a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->type, static_cast<DWORD>(REG_EXPAND_SZ));
  // Stops at the first zero, since a string's raw data may include its terminator. The DWORD below
  // is compared in full, because its zeros belong to the number.
  EXPECT_EQ(std::string(a->data.c_str()), "%SystemRoot%\\tool.exe");
  const auto b = ReadRegValue(HKEY_CURRENT_USER, kRunBak, "nvtest_b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(b->data, "\x07\0\0\0"s);
}

// A row read before the fix removed its value must not bring it back.
TEST_F(StartupRegistry, AValueGoneFromTheSourceIsNeitherWrittenNorDeleted) {
  // Neither key holds the value, so there is nothing to read in either direction. Both keys are
  // looked at afterwards, because a move that wrote without a source would leave a new value in
  // its target.
  for (bool enable : {false, true}) {
    EXPECT_EQ(ChangeStartupEntry("HKLM_S", "nvtest_a", enable, false), StartupChange::ValueGone) << enable;
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kRunServices, "nvtest_a")) << enable;
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kRunServicesBak, "nvtest_a")) << enable;
  }
  // A removal that finds the value in neither key reports the same.
  EXPECT_EQ(ChangeStartupEntry("HKCU", "nvtest_a", true, /*remove=*/true), StartupChange::ValueGone);
}

TEST_F(StartupRegistry, AValueInBothKeysIsListedTwiceAndToggledIntoOneCopy) {
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_a", "C:\\active.exe");
  WriteRegString(HKEY_CURRENT_USER, kRunBak, "nvtest_a", "C:\\backup.exe");
  auto entries = OurEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].code, "HKCU");
  EXPECT_EQ(entries[1].code, "HKCU_B");
  // The "_Bak" row is ticked: it moves into Run, over the active copy.
  ChangeStartupEntry(entries[1].code, entries[1].name, true, false);
  // The moved data replaces the copy already there, and the twin loses its value, so a single row
  // remains.
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, kRun, "nvtest_a"), "C:\\backup.exe");
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kRunBak, "nvtest_a"));
  EXPECT_EQ(OurEntries().size(), 1u);
}

TEST_F(StartupRegistry, RemoveDeletesFromBothKeysWhateverTheCheckBox) {
  // With remove set, the enable argument must make no difference. The values are written again in
  // each round, as the round before deleted both.
  for (bool checked : {true, false}) {
    WriteRegString(HKEY_LOCAL_MACHINE, kRun, "nvtest_a", "C:\\a.exe");
    WriteRegString(HKEY_LOCAL_MACHINE, kRunBak, "nvtest_a", "C:\\a.exe");
    EXPECT_EQ(ChangeStartupEntry("HKLM", "nvtest_a", checked, /*remove=*/true), StartupChange::Done);
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kRun, "nvtest_a")) << checked;
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kRunBak, "nvtest_a")) << checked;
  }
}

// The Startup folders: pointed at scratch folders for the test, restored after.
class StartupFolders : public ::testing::Test {
 protected:
  // The folders are declared before the guards, and the guards have read the shell's own settings
  // by the time this body overwrites them. Destruction runs the other way round, so the settings
  // are back before the scratch folders go.
  StartupFolders()
      : userFolder_("startup_cu"),
        commonFolder_("startup_lm"),
        userValue_(HKEY_CURRENT_USER, kShellFoldersKey, "Startup"),
        commonValue_(HKEY_LOCAL_MACHINE, kShellFoldersKey, "Common Startup") {
    WriteRegString(HKEY_CURRENT_USER, kShellFoldersKey, "Startup", userFolder_.Path());
    WriteRegString(HKEY_LOCAL_MACHINE, kShellFoldersKey, "Common Startup", commonFolder_.Path());
  }

  // Makes a real shortcut through the shell: one object takes the target through IShellLinkA and
  // saves itself through IPersistFile. The return type is void because ASSERT macros return
  // without a value; a failed one leaves just this function, and the calling test goes on.
  static void MakeShellLink(const std::string& linkPath, const std::string& target) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    IShellLinkA* link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                           reinterpret_cast<void**>(&link))));
    link->SetPath(target.c_str());
    // Set so that the test can tell the target from the whole command line: the loaded entry shows
    // the target without these arguments.
    link->SetArguments("/background");
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
    // Save takes a wide path. Each char is widened by itself, which suits paths of plain ASCII
    // characters.
    std::wstring wide(linkPath.begin(), linkPath.end());
    EXPECT_TRUE(SUCCEEDED(file->Save(wide.c_str(), TRUE)));
    // Both interfaces are released while COM is still running, as they must not be used after
    // CoUninitialize.
    file->Release();
    link->Release();
    CoUninitialize();
  }

  ScratchFolder userFolder_;
  ScratchFolder commonFolder_;
  ScratchFolder targets_{"startup_targets"};
  RegValueGuard userValue_;
  RegValueGuard commonValue_;
};

TEST_F(StartupFolders, FilesAndShortcutsOfBothFolders) {
  const std::string target = targets_.AddFile("Agent.exe");
  MakeShellLink(userFolder_.Path() + "\\Agent.lnk", target);
  const std::string plain = userFolder_.AddFile("notes.txt");
  // Many directory listings leave out files with these attributes, but the loader has to show
  // them.
  SetFileAttributesA(commonFolder_.AddFile("hidden.cmd").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  fs::create_directory(commonFolder_.Path() + "\\sub");

  EXPECT_EQ(StartupFolderPath("CU"), userFolder_.Path());
  // A file that is no shortcut has an empty target; its row shows the file's own path instead.
  EXPECT_TRUE(ShellLinkTarget(plain).empty());
  EXPECT_TRUE(EqualsIgnoringCase(ShellLinkTarget(userFolder_.Path() + "\\Agent.lnk"), target));

  auto entries = LoadStartupFolderEntries();
  // Must hold before going on, since the sorts and checks below take two entries from each folder
  // for granted.
  ASSERT_EQ(entries.size(), 4u);
  // Each folder's entries in the order the folder lists them; "CU" first.
  std::sort(entries.begin(), entries.begin() + 2, [](auto& a, auto& b) { return a.name < b.name; });
  // Each half is sorted by itself, because sorting the four together would mix the two folders and
  // hide a wrong folder order.
  std::sort(entries.begin() + 2, entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
  EXPECT_EQ(entries[0].name, "Agent.lnk");
  EXPECT_TRUE(EqualsIgnoringCase(entries[0].command, target)) << entries[0].command;
  EXPECT_EQ(entries[0].filePath, userFolder_.Path() + "\\Agent.lnk");
  EXPECT_EQ(entries[0].code, "CU");
  EXPECT_EQ(entries[1].name, "notes.txt");
  EXPECT_EQ(entries[1].command, plain);   // no shortcut: its own path
  EXPECT_EQ(entries[1].filePath, plain);
  EXPECT_EQ(entries[2].name, "hidden.cmd");   // hidden and system entries too
  EXPECT_EQ(entries[2].code, "LM");
  EXPECT_EQ(entries[3].name, "sub");          // and folders
  EXPECT_EQ(entries[3].command, commonFolder_.Path() + "\\sub");
}

TEST_F(StartupFolders, MissingFolderOrValueAddsNothing) {
  // Covers three ways to have no folder: a missing value, a value that names an absent folder and
  // an empty value. The common value stays deleted for both calls, so each result rests on the
  // user's setting.
  DeleteRegValue(HKEY_LOCAL_MACHINE, kShellFoldersKey, "Common Startup");
  WriteRegString(HKEY_CURRENT_USER, kShellFoldersKey, "Startup", userFolder_.Path() + "\\absent");
  EXPECT_TRUE(LoadStartupFolderEntries().empty());
  // An empty setting must not be used as a path: with a backslash and a pattern added, it would
  // mean the root of the current drive.
  WriteRegString(HKEY_CURRENT_USER, kShellFoldersKey, "Startup", "");
  EXPECT_TRUE(LoadStartupFolderEntries().empty());
}

}  // namespace
}  // namespace norvane
