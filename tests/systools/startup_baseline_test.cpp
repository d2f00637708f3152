/*
 * Runs the startup baseline against the real registry: listing the values under the keys a
 * baseline file names, removing those that start a given file, and deleting one listed value. The
 * fixture writes the baseline file and clears its test key around each test; a test then writes
 * values, calls the code and looks at what is left. The file also names the real Run keys of both
 * roots, so the removal tests search live keys, and one of them needs the right to write under
 * HKEY_LOCAL_MACHINE.
 */
#include "systools/startup_baseline.h"

#include <atomic>
#include <thread>

#include "machine_state.h"
#include "startup_baseline_printing.h"

namespace norvane {
namespace {

using namespace testing;

// The fixture's keys lie below this one, so deleting this single tree clears them.
const std::string kTestKey = "Software\\NorvaneTest\\Baseline";
const std::string kKeyA = kTestKey + "\\A";
const std::string kKeyB = kTestKey + "\\B";
const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// A baseline file of two test keys under HKEY_CURRENT_USER and the real Run
// keys of both roots, in a scratch folder; the test keys go afterwards.
class StartupBaselineTest : public ::testing::Test {
 protected:
  // The tree is deleted here too, in case an earlier run ended before its TearDown. The order of
  // the records, A before B, is the order the listing test expects.
  void SetUp() override {
    DeleteRegTree(HKEY_CURRENT_USER, kTestKey);
    WriteFileText(file_, "4\r\n1\r\n" + kKeyA + "\r\ntest A\r\n1\r\n" + kKeyB + "\r\ntest B\r\n1\r\n" + kRun +
                             "\r\nuser run\r\n2\r\n" + kRun + "\r\nmachine run\r\n");
  }
  void TearDown() override { DeleteRegTree(HKEY_CURRENT_USER, kTestKey); }

  bool Exists(HKEY root, const std::string& key, const std::string& name) {
    return ReadRegValue(root, key, name).has_value();
  }
  // Leaves out what the machine's own Run keys hold, as that differs between machines. Searching
  // backwards from position 0 can match only at the start, so rfind serves as a prefix test.
  std::vector<StartupF> ListedFromTestKeys() {
    std::vector<StartupF> listed;
    for (const StartupF& value : ListStartupValues(ReadStartupBaseline(file_).records))
      if (value.keyPath.rfind(kTestKey, 0) == 0) listed.push_back(value);
    return listed;
  }

  // Must stay above file_, whose initialiser asks for this folder's path; members are built in the
  // order they are declared.
  ScratchFolder folder_{"baseline"};
  std::string file_ = folder_.Path() + "\\RegBase.rgk";
};

TEST_F(StartupBaselineTest, ListsStringValuesInRecordAndRegistryOrder) {
  // Created in name order: Wine lists a key's values by name, Windows mostly
  // in the order they were written.
  WriteRegString(HKEY_CURRENT_USER, kKeyB, "b1", "c:\\b\\one.exe");
  // An empty name means the key's default value, which is listed like a named one.
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "", "default.exe");
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "a1", "c:\\a\\one.exe /x");
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "a2", "%windir%\\two.exe", REG_EXPAND_SZ);
  // Neither this value nor the DWORD after it is in the expected list: just REG_SZ and
  // REG_EXPAND_SZ values count as startup commands.
  WriteRegValue(HKEY_CURRENT_USER, kKeyA, "bytes", REG_BINARY, "ab");
  WriteRegValue(HKEY_CURRENT_USER, kKeyA, "number", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
  const std::vector<StartupF> expected = {
      {1, kKeyA, "", "default.exe"},
      {1, kKeyA, "a1", "c:\\a\\one.exe /x"},
      {1, kKeyA, "a2", "%windir%\\two.exe"},   // not expanded
      {1, kKeyB, "b1", "c:\\b\\one.exe"},
  };
  EXPECT_EQ(ListedFromTestKeys(), expected);
}

TEST_F(StartupBaselineTest, MissingKeysAndAMissingFileListNothing) {
  EXPECT_TRUE(ListedFromTestKeys().empty());
  // A file that can't be read gives the same result as an empty text.
  const StartupBaseline missing = ReadStartupBaseline(folder_.Path() + "\\nowhere\\RegBase.rgk");
  EXPECT_FALSE(missing.countRead);
  EXPECT_TRUE(missing.records.empty());
}

TEST_F(StartupBaselineTest, RemovesTheValuesThatNameTheFileInBothRoots) {
  const std::string path = "C:\\Program Files\\Evil Soft\\Evil.exe";
  // The guards are made before the writes, since they can put back only what they saw before the
  // test changed it.
  RegValueGuard userRun(HKEY_CURRENT_USER, kRun, "NvTestQuoted");
  RegValueGuard machineRun(HKEY_LOCAL_MACHINE, kRun, "NvTestName");
  WriteRegString(HKEY_CURRENT_USER, kRun, "NvTestQuoted", "\"c:\\program files\\evil soft\\evil.exe\" /start");
  WriteRegString(HKEY_LOCAL_MACHINE, kRun, "NvTestName", "EVIL.EXE");
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "first", "c:\\program files\\evil soft\\EVIL.exe");
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "second", "evil.exe", REG_EXPAND_SZ);
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "other", "c:\\program files\\good soft\\good.exe");
  // Holds the file name without its folder and has an argument after it, so neither way of
  // matching applies and the value stays.
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "near", "evil.exe /start");
  WriteRegValue(HKEY_CURRENT_USER, kKeyB, "number", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
  WriteRegString(HKEY_CURRENT_USER, kKeyB, "third", "\"C:\\PROGRAM FILES\\EVIL SOFT\\EVIL.EXE\"");

  // The result tells whether a value was deleted, so the same call at the end of the test gives
  // false.
  EXPECT_TRUE(RemoveAutostartValuesFor(file_, path));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kRun, "NvTestQuoted"));
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, kRun, "NvTestName"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kKeyA, "first"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kKeyA, "second"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kKeyB, "third"));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, kKeyA, "other"));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, kKeyA, "near"));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, kKeyB, "number"));

  EXPECT_FALSE(RemoveAutostartValuesFor(file_, path));   // nothing left to delete
}

TEST_F(StartupBaselineTest, KeepsWinlogonsShellAndUserinitWhenAThreatSharesTheirName) {
  // A threat named like the real shell must not take the logon's values with it.
  const std::string winlogon = kTestKey + "\\Winlogon";
  // Replaces the fixture's file with a single record. A key is recognised by its last component,
  // so a test key can stand in and the real Winlogon key is left alone.
  WriteFileText(file_, "1\r\n1\r\n" + winlogon + "\r\nlogon\r\n");
  // Each of the three values matches the file, Shell and Other by the bare name and Userinit by
  // the full path. What spares the first two is their key and value name, however their data
  // matched.
  WriteRegString(HKEY_CURRENT_USER, winlogon, "Shell", "explorer.exe");
  WriteRegString(HKEY_CURRENT_USER, winlogon, "Userinit", "c:\\temp\\explorer.exe");
  WriteRegString(HKEY_CURRENT_USER, winlogon, "Other", "Explorer.exe");

  EXPECT_TRUE(RemoveAutostartValuesFor(file_, "c:\\temp\\explorer.exe"));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, winlogon, "Shell"));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, winlogon, "Userinit"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, winlogon, "Other"));
  // Still listed, so the user can delete them on the startup page.
  EXPECT_EQ(ListedFromTestKeys().size(), 2u);
}

TEST_F(StartupBaselineTest, RemovesNothingWithoutAFileOrAPath) {
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "evil", "c:\\windows\\evil.exe");
  // Empty data is the hard case for a path that ends in a backslash: the file name is then empty
  // too, and the two would compare equal.
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "empty", "");
  // The value would match, but without a baseline file there are no records and so no keys to
  // search.
  EXPECT_FALSE(RemoveAutostartValuesFor(folder_.Path() + "\\nowhere\\RegBase.rgk", "c:\\windows\\evil.exe"));
  EXPECT_FALSE(RemoveAutostartValuesFor(file_, ""));                   // "" is part of every data
  EXPECT_FALSE(RemoveAutostartValuesFor(file_, "c:\\other folder\\"));  // no file name to equal ""
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, kKeyA, "evil"));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, kKeyA, "empty"));
}

TEST_F(StartupBaselineTest, ValuesWrittenBackAtOnceAreDeletedOnceEach) {
  // Something writes the values back as soon as they are gone, as a running
  // watchdog would. The removal deletes each once and ends, rather than
  // starting over for as long as the watchdog keeps up.
  const std::vector<std::string> names = {"back1", "back2", "back3", "back4"};
  const char data[] = "c:\\windows\\evil.exe";
  for (const std::string& name : names) WriteRegString(HKEY_CURRENT_USER, kKeyA, name, data);
  // Both variables are shared between the threads and so are atomic. The watchdog raises deletions
  // when it finds a value missing; only the removal deletes here, so that equals the number of its
  // deletions seen.
  std::atomic<bool> stop{false};
  std::atomic<int> deletions{0};
  std::thread watchdog([&] {
    HKEY key = nullptr;
    // Opened once and kept open, so that putting a value back takes a single call and follows
    // closely on its deletion.
    RegCreateKeyExA(HKEY_CURRENT_USER, kKeyA.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                    nullptr);
    // Polls without a pause, to have values back while the removal is still working through the
    // key.
    while (!stop) {
      for (const std::string& name : names) {
        if (RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) continue;
        ++deletions;
        // The size of the array includes the closing zero, which is part of a REG_SZ value's data.
        RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data);
      }
    }
    RegCloseKey(key);
  });
  const bool removed = RemoveAutostartValuesFor(file_, "c:\\windows\\evil.exe");
  // The removal can return before the watchdog has noticed the last deletion, so this waits up to
  // 200 times 10 ms, about two seconds, for the count to reach four. The 50 ms after it leave time
  // for a surplus deletion to be counted.
  for (int wait = 0; wait < 200 && deletions < static_cast<int>(names.size()); ++wait) Sleep(10);
  Sleep(50);
  stop = true;
  // The thread uses this function's locals by reference, so it must have ended before they go.
  watchdog.join();
  EXPECT_TRUE(removed);
  // A count of five or more would mean that a value was deleted again after it had been written
  // back.
  EXPECT_EQ(deletions, static_cast<int>(names.size()));
}

TEST_F(StartupBaselineTest, DeletingAListedValue) {
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "one", "c:\\one.exe");
  WriteRegString(HKEY_CURRENT_USER, kKeyB, "one", "c:\\one.exe");
  // The value of the same name and data under key B must stay, as the deletion goes by root and
  // key too.
  EXPECT_EQ(DeleteStartupValue({1, kKeyA, "one", "c:\\one.exe"}), StartupValueDeletion::Deleted);
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kKeyA, "one"));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, kKeyB, "one"));
  EXPECT_EQ(DeleteStartupValue({1, kKeyA, "one", "c:\\one.exe"}), StartupValueDeletion::NotThere);

  // A key removed meanwhile is created again, and there is no value to delete.
  DeleteRegTree(HKEY_CURRENT_USER, kKeyB);
  EXPECT_EQ(DeleteStartupValue({1, kKeyB, "one", "c:\\one.exe"}), StartupValueDeletion::NotThere);
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kKeyB));

  // 7 stands for no root, so there is no key to open; this is reported apart from a value that is
  // missing.
  EXPECT_EQ(DeleteStartupValue({7, kKeyA, "one", "c:\\one.exe"}), StartupValueDeletion::KeyNotOpened);
}

TEST_F(StartupBaselineTest, ValuesOnTheRegistryIgnoreListStayAndAreNamedOnce) {
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "kept", "c:\\windows\\evil.exe");
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "gone", "evil.exe");
  TRegIgnoreList entry;
  entry.RootKeyCode = 1;
  entry.KeyPath = kKeyA;
  // Written in another case than the value itself, because ignore entries match value names
  // without regard to case.
  entry.ValueName = "KEPT";
  // Names the value "gone" in the other root, so it must not protect the one under
  // HKEY_CURRENT_USER.
  TRegIgnoreList otherRoot = entry;
  otherRoot.RootKeyCode = 2;
  otherRoot.ValueName = "gone";
  const std::vector<TRegIgnoreList> ignored{entry, otherRoot};
  std::vector<std::string> left;
  EXPECT_TRUE(RemoveAutostartValuesFor(file_, "c:\\windows\\evil.exe", &ignored, &left));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, kKeyA, "kept"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kKeyA, "gone"));
  // Values kept by the list are reported as root, key path and value name, spelled as in the
  // registry and not as in the list.
  EXPECT_EQ(left, (std::vector<std::string>{"HKEY_CURRENT_USER\\" + kKeyA + "\\kept"}));
}

}  // namespace
}  // namespace norvane
