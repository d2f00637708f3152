/*
 * Plants startup entries in the registry, runs the collector over them and checks the texts it
 * lists. Many entries hold only a class identifier, and the file's path sits under that class in
 * HKEY_CLASSES_ROOT, so both halves must be written before Collect runs. SetUp writes a common
 * set, single tests add their own on top, and TearDown deletes the keys by name. The machine's own
 * entries can turn up in the same list, so tests of a full collection count or order their own
 * texts instead of spelling out the list.
 */
#include "systools/extended_startup.h"

#include <algorithm>

#include "machine_state.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "locations/system_folders.h"

namespace norvane {
namespace {

using namespace testing;

// The identifiers differ only in their last digit. A class written under a new one must also join
// TearDown's first loop, or its key stays in the registry after the run.
constexpr const char* kBho = "{4E7A0C11-0000-4000-8000-00000000B401}";
constexpr const char* kHook = "{4E7A0C11-0000-4000-8000-00000000B402}";
constexpr const char* kMissing = "{4E7A0C11-0000-4000-8000-00000000B403}";
constexpr const char* kSso = "{4E7A0C11-0000-4000-8000-00000000B404}";
constexpr const char* kScheduler = "{4E7A0C11-0000-4000-8000-00000000B405}";
const std::string kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
const std::string kWindowsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
const std::string kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NorvaneTestApp";
const std::string kDelayLoad = "Software\\Microsoft\\Windows\\CurrentVersion\\ShellServiceObjectDelayLoad";
const std::string kNotify = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Notify\\NorvaneTestNotify";
const std::string kUninstallBare = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NorvaneTestBare";

std::string ClassKey(const char* id) { return std::string("CLSID\\") + id; }

class ExtendedStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    bho_ = files_.AddFile("bho.dll");
    hook_ = files_.AddFile("hook.dll");
    local_ = files_.AddFile("server.exe");
    WriteRegString(HKEY_LOCAL_MACHINE, kExplorer + "Browser Helper Objects\\" + kBho, "", "");
    WriteRegString(HKEY_CLASSES_ROOT, ClassKey(kBho) + "\\InProcServer32", "", bho_);
    WriteRegString(HKEY_CLASSES_ROOT, ClassKey(kBho) + "\\InProcServer32", "ThreadingModel", "Apartment");
    WriteRegString(HKEY_LOCAL_MACHINE, kExplorer + "ShellExecuteHooks\\" + kHook, "", "");
    WriteRegString(HKEY_CLASSES_ROOT, ClassKey(kHook) + "\\InProcServer32", "", hook_);
    // This class has two servers, and both files are expected in the list. The command is quoted
    // and carries a switch, yet the expected entry is the bare path in lower case.
    WriteRegString(HKEY_CLASSES_ROOT, ClassKey(kHook) + "\\LocalServer32", "", "\"" + local_ + "\" -embedding");
    // A hook whose library is gone adds nothing.
    WriteRegString(HKEY_LOCAL_MACHINE, kExplorer + "ShellExecuteHooks\\" + kMissing, "", "");
    WriteRegString(HKEY_CLASSES_ROOT, ClassKey(kMissing) + "\\InProcServer32", "", files_.Path() + "\\gone.dll");
    // A shell service object naming the browser helper's library again.
    WriteRegString(HKEY_LOCAL_MACHINE, kDelayLoad, "NorvaneTestSso", kSso);
    WriteRegString(HKEY_CLASSES_ROOT, ClassKey(kSso) + "\\InProcServer32", "", bho_);
    // No such file is created here: an uninstall command is expected as text, with its case kept,
    // whether or not it names a file.
    WriteRegString(HKEY_CURRENT_USER, kUninstall, "UninstallString", "\"C:\\Apps\\unins000.exe\" /SILENT");
  }

  // Runs after each test, including those that never wrote the scheduler class or the notification
  // key, so the deletes have to cope with absent keys.
  void TearDown() override {
    for (const char* id : {kBho, kHook, kMissing, kSso, kScheduler}) DeleteRegTree(HKEY_CLASSES_ROOT, ClassKey(id));
    for (const char* id : {kBho, kHook, kMissing}) {
      DeleteRegTree(HKEY_LOCAL_MACHINE, kExplorer + "Browser Helper Objects\\" + id);
      DeleteRegTree(HKEY_LOCAL_MACHINE, kExplorer + "ShellExecuteHooks\\" + id);
    }
    // Only the value goes, because the key belongs to Windows and may hold entries of other
    // programs.
    DeleteRegValue(HKEY_LOCAL_MACHINE, kDelayLoad, "NorvaneTestSso");
    DeleteRegTree(HKEY_CURRENT_USER, kUninstall);
    DeleteRegTree(HKEY_CURRENT_USER, kUninstallBare);
    DeleteRegTree(HKEY_LOCAL_MACHINE, kNotify);
  }

  // Each call builds a new presence check and collector, so nothing carries over from an earlier
  // run. The list starts with a leftover entry to show that the collector's Collect replaces the
  // contents instead of appending.
  std::vector<std::string> Collect(int* pumped = nullptr) {
    SystemFilePresence presence;
    ExtendedStartupCollector collector(QuerySystemFolders(), presence, [pumped] {
      if (pumped) ++*pumped;
    });
    std::vector<std::string> list{"left from before"};
    collector.Collect(list);
    return list;
  }

  // Compares whole entries with case, so callers lower-case a path before they look for it.
  static long CountOf(const std::vector<std::string>& list, const std::string& text) {
    return std::count(list.begin(), list.end(), text);
  }

  // Members are built before SetUp and destroyed after TearDown, in reverse order, so the scratch
  // files outlast the guards. The guards name the three values that TearDown leaves alone.
  ScratchFolder files_{"extended"};
  RegValueGuard appInit_{HKEY_LOCAL_MACHINE, kWindowsKey, "AppInit_DLLs"};
  RegValueGuard windowsLoad_{HKEY_LOCAL_MACHINE, kWindowsKey, "NorvaneTestLoad"};
  RegValueGuard scheduler_{HKEY_LOCAL_MACHINE, kExplorer + "SharedTaskScheduler", kScheduler};
  std::string bho_, hook_, local_;
};

TEST_F(ExtendedStartup, CollectsTheFilledPlacesOnceEach) {
  const std::string appInit = files_.AddFile("appinit.dll");
  WriteRegString(HKEY_LOCAL_MACHINE, kWindowsKey, "AppInit_DLLs", appInit + ",nvnowhere.dll");
  int pumped = 0;
  const std::vector<std::string> list = Collect(&pumped);
  EXPECT_EQ(CountOf(list, "left from before"), 0);
  // Normalised paths are lower case.
  const std::string bho = ToLowerAscii(bho_), hook = ToLowerAscii(hook_), local = ToLowerAscii(local_);
  // Two classes lead to this library, the helper's and the shell service object's, so a count of 1
  // shows that duplicates are merged.
  EXPECT_EQ(CountOf(list, bho), 1);
  EXPECT_EQ(CountOf(list, hook), 1);
  EXPECT_EQ(CountOf(list, local), 1);
  EXPECT_EQ(CountOf(list, ToLowerAscii(files_.Path() + "\\gone.dll")), 0);
  // AppInit_DLLs: two fields; the one naming no file is kept as written.
  EXPECT_EQ(CountOf(list, ToLowerAscii(appInit)), 1);
  EXPECT_EQ(CountOf(list, "nvnowhere.dll"), 1);
  // The uninstall command, whole and without its quotes.
  EXPECT_EQ(CountOf(list, "C:\\Apps\\unins000.exe /SILENT"), 1);
  // The shell service object (found before the browser helper) comes first.
  EXPECT_LT(std::find(list.begin(), list.end(), bho), std::find(list.begin(), list.end(), hook));
  // Only a lower bound, since the test does not fix how often the callback runs.
  EXPECT_GE(pumped, 1);
  // Each text once.
  std::vector<std::string> sorted = list;
  // adjacent_find sees only neighbours, so equal texts must first be brought together. A copy is
  // sorted because the list's own order matters.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

// The places read through their values or sub-keys rather than through class
// identifiers of their own: values of the Windows key, Winlogon notification
// packages and shared task schedulers (whose class is the value's name).
TEST_F(ExtendedStartup, WindowsKeyWinlogonNotifyAndSharedTaskSchedulerAddTheirFiles) {
  const std::string loaded = files_.AddFile("loaded.exe");
  const std::string notify = files_.AddFile("notify.dll");
  const std::string scheduler = files_.AddFile("scheduler.dll");
  WriteRegString(HKEY_LOCAL_MACHINE, kWindowsKey, "NorvaneTestLoad", "\"" + loaded + "\" -startup");
  WriteRegString(HKEY_LOCAL_MACHINE, kNotify, "DllName", notify);
  WriteRegValue(HKEY_LOCAL_MACHINE, kNotify, "Impersonate", REG_DWORD, std::string(4, '\0'));
  // The data is just a description; the path comes from the class key written next.
  WriteRegString(HKEY_LOCAL_MACHINE, kExplorer + "SharedTaskScheduler", kScheduler, "Norvane test scheduler");
  WriteRegString(HKEY_CLASSES_ROOT, ClassKey(kScheduler) + "\\InProcServer32", "", scheduler);
  const std::vector<std::string> list = Collect();
  for (const std::string& path : {loaded, notify, scheduler}) EXPECT_EQ(CountOf(list, ToLowerAscii(path)), 1) << path;
  // In the order of the places: the Windows key, notification packages, then
  // the schedulers.
  const auto at = [&](const std::string& path) { return std::find(list.begin(), list.end(), ToLowerAscii(path)); };
  // A missing path would give end() and could still pass as the later one, so the counts above are
  // needed to make these comparisons mean something.
  EXPECT_LT(at(loaded), at(notify));
  EXPECT_LT(at(notify), at(scheduler));
}

TEST_F(ExtendedStartup, AnUninstallEntryWithoutItsCommandAddsTheEmptyEntryOnce) {
  DeleteRegValue(HKEY_LOCAL_MACHINE, kWindowsKey, "AppInit_DLLs");   // the other place that adds ""
  // The baseline must be free of empty entries, or the count below would prove nothing. Stopping
  // here also comes before the "Two" key is written, which TearDown does not delete.
  ASSERT_EQ(CountOf(Collect(), ""), 0);
  WriteRegString(HKEY_CURRENT_USER, kUninstallBare, "DisplayName", "Norvane test without a command");
  // Neither entry has an UninstallString, so two sources of "" must still give one entry.
  WriteRegString(HKEY_CURRENT_USER, kUninstallBare + "Two", "DisplayName", "Another one");
  const std::vector<std::string> list = Collect();
  // This key is a sibling of kUninstallBare, not a sub-key, so deleting that tree would not remove
  // it.
  DeleteRegTree(HKEY_CURRENT_USER, kUninstallBare + "Two");
  EXPECT_EQ(CountOf(list, ""), 1);
  EXPECT_EQ(CountOf(list, "C:\\Apps\\unins000.exe /SILENT"), 1);
}

TEST_F(ExtendedStartup, CollectingTwiceGivesTheSameList) {
  WriteRegString(HKEY_LOCAL_MACHINE, kWindowsKey, "AppInit_DLLs", "a.dll,b.dll");
  const std::vector<std::string> first = Collect();
  // Compares order as well as content, so the registry must not change between the runs. The free
  // function has to match a collector put together by hand.
  EXPECT_EQ(Collect(), first);
  EXPECT_EQ(CollectExtendedStartupFiles(), first);
}

TEST_F(ExtendedStartup, AnEmptyAppInitListAddsTheEmptyEntry) {
  WriteRegString(HKEY_LOCAL_MACHINE, kWindowsKey, "AppInit_DLLs", "");
  // A value that is present but empty counts as one empty field, as in SplitCommaList; the test
  // above shows that a deleted value adds none.
  EXPECT_EQ(CountOf(Collect(), ""), 1);
}

// Unlike Collect, CollectKeyValues appends, so "kept" stays in front. Of the four values,
// "present" and "again" reduce to the same path and give one entry, while the missing file and the
// number give none.
TEST_F(ExtendedStartup, CollectKeyValuesTakesOnlyPresentFilesOnce) {
  SystemFilePresence presence;
  ExtendedStartupCollector collector(QuerySystemFolders(), presence);
  const std::string key = "Software\\NorvaneTest\\Values";
  WriteRegString(HKEY_CURRENT_USER, key, "present", "\"" + local_ + "\" /x");
  WriteRegString(HKEY_CURRENT_USER, key, "again", local_);
  WriteRegString(HKEY_CURRENT_USER, key, "missing", files_.Path() + "\\none.exe");
  WriteRegValue(HKEY_CURRENT_USER, key, "number", REG_DWORD, std::string(4, '\1'));
  std::vector<std::string> list{"kept"};
  collector.CollectKeyValues(HKEY_CURRENT_USER, key, list);
  // An absent key must leave the list as it is.
  collector.CollectKeyValues(HKEY_CURRENT_USER, "Software\\NorvaneTest\\Absent", list);
  // Deleted before the check because TearDown does not cover this key.
  DeleteRegTree(HKEY_CURRENT_USER, "Software\\NorvaneTest");
  EXPECT_EQ(list, (std::vector<std::string>{"kept", ToLowerAscii(local_)}));
}

}  // namespace
}  // namespace norvane
