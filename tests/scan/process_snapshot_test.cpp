// The process snapshot, running-program search and terminate-by-name against
// helper processes of our own under Wine.
#include "scan/process_snapshot.h"

#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

#include <chrono>
#include <thread>

#include "planted_machine.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "scan/process_snapshot_cache.h"

namespace norvane {
namespace {

// The result points into list, so it holds only while that list lives and is not changed. Null
// means that no entry has the id.
const ProcessEntry* FindPid(const ProcessList& list, DWORD pid) {
  for (const ProcessEntry& entry : list) {
    if (entry.pid == pid) return &entry;
  }
  return nullptr;
}

// Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole text comes back.
std::string LastComponent(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// EXPECT_TRUE rather than ASSERT_TRUE, because the ASSERT forms can only be used in functions that
// return void. After a failure the test goes on with whatever the list holds.
ProcessList Snapshot() {
  ProcessList list;
  EXPECT_TRUE(AppendProcessSnapshot(list));
  return list;
}

// The module-name query the snapshot stands in for; empty until the process
// has loaded or when it cannot be asked.
std::string ModuleFileName(DWORD pid) {
  // GetModuleFileNameExA needs both rights, to query the process and to read its memory.
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) return {};
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameExA(process, nullptr, path, MAX_PATH);
  CloseHandle(process);
  // On failure n is 0, which gives the empty string the callers test for.
  return std::string(path, n);
}

// The test framework builds a new fixture for each test, so every test starts with an emptied
// tree, and its helpers are ended before the next one begins.
class ProcessTest : public ::testing::Test {
 protected:
  ProcessTest() : machine_("nvfs-processes") {}
  PlantedMachine machine_;
};

TEST_F(ProcessTest, SnapshotGivesFullPathsLikeTheModuleNameQuery) {
  const DWORD pid = machine_.StartProgram("nvfs_threat.exe");
  // The module name becomes readable once the helper has loaded.
  for (int attempt = 0; attempt < 200 && ModuleFileName(pid).empty(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }

  ProcessList list;
  // A made-up entry that no query could confirm. It must still be in front after the call, and the
  // loop below skips it by its id.
  list.push_back({"kept", 12345, "kept"});
  ASSERT_TRUE(AppendProcessSnapshot(list));
  EXPECT_EQ(list.front().path, "kept") << "the list is appended to, not cleared";

  const ProcessEntry* helper = FindPid(list, pid);
  ASSERT_NE(helper, nullptr);
  EXPECT_TRUE(EqualsIgnoringCase(helper->path, machine_.Root() + "nvfs_threat.exe")) << helper->path;
  EXPECT_EQ(helper->exeName, "nvfs_threat.exe");
  const ProcessEntry* self = FindPid(list, GetCurrentProcessId());
  ASSERT_NE(self, nullptr);
  // The folder is checked against what GetModuleFileNameA reports for this process; the file name
  // is taken from the entry itself.
  EXPECT_EQ(self->path, TestProgramFolder() + LastComponent(self->path));

  for (const ProcessEntry& entry : list) {
    if (entry.pid == 12345) continue;
    // Processes that cannot be asked, or that have ended since the snapshot, give an empty name
    // and are not compared.
    const std::string module = ModuleFileName(entry.pid);
    if (entry.pid == 0) {
      EXPECT_EQ(entry.path, "System Idle Process");
    } else if (!module.empty()) {
      EXPECT_EQ(entry.path, module) << "pid " << entry.pid;
    }
  }
}

TEST_F(ProcessTest, RunningProgramSearchFindsOurHelper) {
  const DWORD pid = machine_.StartProgram("Sub\\NvfsCalc.exe");
  // A decoy whose name ends in the same letters. The leading backslash in "\nvfscalc.exe" is what
  // keeps it from matching. The fragment "\sub\nvfscalc" shows that a match may also lie in the
  // middle of a path.
  machine_.StartProgram("notnvfscalc.exe");
  const std::string path = PlantedMachine::SnapshotPath(pid);
  ASSERT_FALSE(path.empty());
  SystemFilePresence disk;
  struct Case { const char* fragment; std::string found; } cases[] = {
      {"\\nvfscalc.exe", path},     // any case, not notnvfscalc.exe
      {"\\NVFSCALC.EXE", path},
      {"\\sub\\nvfscalc", path},
      {"\\nvfs-no-such.exe", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FindRunningProgram(c.fragment, "", disk), c.found) << c.fragment;
  // Works because StartProgram appends the relative path to each copy, so the decoy has a
  // different digest.
  EXPECT_EQ(FindRunningProgram("", FileMd5Text(path), disk), path) << "by MD5 (each copy has its own)";
  EXPECT_EQ(FindRunningProgram("", "", disk), "");
}

TEST_F(ProcessTest, TerminateByFileNameEndsEveryCopyWhereverItLies) {
  const DWORD first = machine_.StartProgram("nvfs_evil.exe");
  const DWORD second = machine_.StartProgram("elsewhere\\NVFS_EVIL.EXE");
  const DWORD bystander = machine_.StartProgram("not_nvfs_evil.exe");

  // Two processes end, yet the answer is 1: it says that something was ended, not how many. The
  // calls that find nothing give -1.
  EXPECT_EQ(TerminateByFileName("Nvfs_Evil.Exe"), 1);
  EXPECT_TRUE(machine_.HasEnded(first));
  EXPECT_TRUE(machine_.HasEnded(second));
  // A wait of 0 suffices, as both matching processes are known to have ended by now. The default
  // would spend five seconds on a process that is meant to stay.
  EXPECT_FALSE(machine_.HasEnded(bystander, 0));
  const ProcessList after = Snapshot();
  EXPECT_EQ(FindPid(after, first), nullptr);
  EXPECT_EQ(FindPid(after, second), nullptr);
  EXPECT_NE(FindPid(after, bystander), nullptr);

  // Starts at -1 so that the 0 checked below must have been written by the call.
  int attempts = -1;
  EXPECT_EQ(TerminateByFileName("nvfs_evil.exe", &attempts), -1) << "nothing left to end";
  EXPECT_EQ(attempts, 0);
}

// The name asked for is that of the test program itself. Zero attempts shows that this process is
// passed over before any try to end it, not that a try failed.
TEST_F(ProcessTest, TerminateByFileNameSparesThisProcess) {
  const std::string self = LastComponent(PlantedMachine::SnapshotPath(GetCurrentProcessId()));
  ASSERT_FALSE(self.empty());
  int attempts = -1;
  EXPECT_EQ(TerminateByFileName(self, &attempts), -1);
  EXPECT_EQ(attempts, 0);
}

TEST_F(ProcessTest, CacheEndsAProgramStartedAfterItsSnapshot) {
  SystemFilePresence disk;
  ProcessSnapshotCache cache(disk);
  // This question makes the cache take its snapshot, so the helper started next is missing from
  // it. Ending that helper by name therefore cannot rest on the cached list alone.
  EXPECT_EQ(cache.FindRunningProgram("\\nvfs_late.exe", ""), "") << "the snapshot is taken before it starts";
  const DWORD late = machine_.StartProgram("nvfs_late.exe");
  EXPECT_EQ(cache.TerminateByFileName("nvfs_late.exe"), 1);
  EXPECT_TRUE(machine_.HasEnded(late));
}

// Every file of the program's own folder is protected, so a copy of the helper
// there stands for a system program: a process of that name elsewhere is ended,
// the one whose image is protected is not.
TEST_F(ProcessTest, TerminateByFileNameSparesAProcessWhoseImageIsProtected) {
  // PlantAt is used because the copy lies outside the planted tree and has to be deleted
  // separately at the end. It is started with Launch, since StartProgram plants its copy below the
  // root.
  const std::string own = machine_.PlantAt(TestProgramFolder() + "nvfs_twin.exe",
                                           ReadWholeFile(TestProgramFolder() + "helper_sleeper.exe"));
  const DWORD spared = machine_.Launch(own);
  const DWORD ended = machine_.StartProgram("nvfs_twin.exe");
  int attempts = 0;
  EXPECT_EQ(TerminateByFileName("nvfs_twin.exe", &attempts), 1);
  // Two processes bear the name but only one attempt is counted, so the protected one was not even
  // tried.
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(machine_.HasEnded(ended));
  // The half second gives an unwanted ending time to show before the process is taken to be
  // running.
  EXPECT_FALSE(machine_.HasEnded(spared, 500));
}

TEST_F(ProcessTest, CacheTakesOneSnapshotUntilSomethingIsEnded) {
  const DWORD pid = machine_.StartProgram("nvfs_cached.exe");
  const DWORD other = machine_.StartProgram("nvfs_other.exe");
  SystemFilePresence disk;
  ProcessSnapshotCache cache(disk);

  const std::string path = cache.FindRunningProgram("\\nvfs_cached.exe", "");
  // The free function serves as the yardstick for the cached answer, and the count below is not
  // affected by it.
  EXPECT_EQ(path, FindRunningProgram("\\nvfs_cached.exe", "", disk)) << "same answer as a fresh snapshot";
  EXPECT_EQ(cache.FindRunningProgram("", FileMd5Text(path)), path);
  EXPECT_EQ(cache.FindRunningProgram("\\nvfs_nothing.exe", ""), "");
  EXPECT_NE(FindPid(cache.Entries(), pid), nullptr);
  // Three searches, by fragment, by MD5 and for a name that is absent, and one look at Entries
  // have all used the same snapshot.
  EXPECT_EQ(cache.SnapshotsTaken(), 1);

  // A name no process has: nothing ended, the snapshot stays.
  EXPECT_EQ(cache.TerminateByFileName("nvfs_nobody.exe"), -1);
  EXPECT_EQ(cache.FindRunningProgram("\\nvfs_cached.exe", ""), path);
  EXPECT_EQ(cache.SnapshotsTaken(), 1);

  // Ending a process drops the snapshot; the next question sees it gone.
  EXPECT_EQ(cache.TerminateByFileName("NVFS_CACHED.EXE"), 1);
  EXPECT_TRUE(machine_.HasEnded(pid));
  EXPECT_EQ(cache.FindRunningProgram("\\nvfs_cached.exe", ""), "");
  // Shows that the second snapshot was really filled; the empty answer just above would also come
  // from an empty list.
  EXPECT_NE(cache.FindRunningProgram("\\nvfs_other.exe", ""), "");
  EXPECT_EQ(cache.SnapshotsTaken(), 2);
  EXPECT_FALSE(machine_.HasEnded(other, 0));
}

// The snapshot after an ending takes over what it knew of the processes that
// run on and asks the new ones: it holds what a fresh snapshot holds.
TEST_F(ProcessTest, CacheSnapshotAfterAnEndingMatchesAFreshOne) {
  const DWORD ended = machine_.StartProgram("nvfs_ended.exe");
  const DWORD stays = machine_.StartProgram("stays\\nvfs_stays.exe");
  SystemFilePresence disk;
  ProcessSnapshotCache cache(disk);
  const std::string staysPath = cache.FindRunningProgram("\\nvfs_stays.exe", "");
  ASSERT_FALSE(staysPath.empty());
  const DWORD late = machine_.StartProgram("late\\nvfs_started_late.exe");
  // Asked while the first snapshot still stands, so the running helper is not found. The same
  // question after the ending below must find it.
  EXPECT_EQ(cache.FindRunningProgram("\\nvfs_started_late.exe", ""), "") << "not in the first snapshot";

  EXPECT_EQ(cache.TerminateByFileName("nvfs_ended.exe"), 1);
  EXPECT_TRUE(machine_.HasEnded(ended));
  EXPECT_EQ(cache.FindRunningProgram("\\nvfs_ended.exe", ""), "");
  EXPECT_EQ(cache.FindRunningProgram("\\nvfs_stays.exe", ""), staysPath);
  EXPECT_EQ(cache.FindRunningProgram("\\nvfs_started_late.exe", ""), PlantedMachine::SnapshotPath(late));
  // One snapshot before the ending and one after it, although three questions followed.
  EXPECT_EQ(cache.SnapshotsTaken(), 2);

  // Taken after the cache has renewed its own, with no helper started or ended in between, so the
  // two lists must agree on all three ids.
  const ProcessList fresh = Snapshot();
  for (const DWORD pid : {ended, stays, late}) {
    const ProcessEntry* cached = FindPid(cache.Entries(), pid);
    const ProcessEntry* expected = FindPid(fresh, pid);
    // Both lists must have the process or both must lack it. ASSERT_EQ leaves the test on a
    // mismatch, which keeps the lines below from reading through a null pointer. The ended helper
    // is null in both and is skipped.
    ASSERT_EQ(cached == nullptr, expected == nullptr) << pid;
    if (!cached) continue;
    EXPECT_EQ(cached->path, expected->path);
    EXPECT_EQ(cached->exeName, expected->exeName);
  }
}

}  // namespace
}  // namespace norvane
