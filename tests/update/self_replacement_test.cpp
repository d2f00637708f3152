// The program replacing itself, run for real under Wine in a program folder of its
// own: the updater copy "remxt.exe" and the temporary copy "temp0a0.exe" with
// "deltemp", a target locked by a helper for a while and one locked for too long.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/program_folder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector instead of an error, so a missing file shows
// up as a difference from the expected contents.
std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The comparison ignores letter case, so a process started as "Temp0A0.exe" is still found under
// the name "temp0a0.exe".
bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// Ends every process whose image is path; answers how many there were.
int EndProcessesOf(const fs::path& path) {
  int ended = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  // Process32First fails unless dwSize holds the size of the structure beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    // SYNCHRONIZE is what allows the wait further down. Processes that may not be opened with
    // these rights are passed over and not counted.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                 entry.th32ProcessID);
    if (!process) continue;
    char image[MAX_PATH] = {};
    // The query overwrites size with the length of the path, so it has to start at the full buffer
    // size for each process.
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameA(process, 0, image, &size) && SamePath(image, path.string())) {
      TerminateProcess(process, 0);
      // TerminateProcess only begins the end of a process. The wait lets Windows release the image
      // file, which could not be deleted while it still runs.
      WaitForSingleObject(process, 5000);
      ++ended;
    }
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return ended;
}

// Closes the first message box a process shows (within the time); false when none came.
bool CloseMessageBoxOf(DWORD processId, DWORD milliseconds) {
  struct Search {
    DWORD processId;
    HWND found;
  };
  for (DWORD waited = 0; waited < milliseconds; waited += 100) {
    Search search{processId, nullptr};
    // The callback has to be a lambda without captures to convert to a plain function pointer, so
    // the process id goes in and the window comes out through lParam.
    EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
          auto* s = reinterpret_cast<Search*>(lParam);
          DWORD owner = 0;
          GetWindowThreadProcessId(hwnd, &owner);
          char cls[32] = {};
          GetClassNameA(hwnd, cls, sizeof cls);
          // "#32770" is the system's window class for dialogs, message boxes included. Returning
          // FALSE stops the enumeration at the first match.
          if (owner == s->processId && std::string(cls) == "#32770") {
            s->found = hwnd;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      // Posting does not wait for the other process to handle the message, so the caller still has
      // to wait for that process to end.
      PostMessageA(search.found, WM_CLOSE, 0, 0);
      return true;
    }
    Sleep(100);
  }
  return false;
}

class SelfReplacement : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after itself, and what an earlier run left there is removed
    // first.
    folder_ = fs::temp_directory_path() / ("nvself_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    program_ = fs::path(norvane::ProgramFolder()) / "norvane.exe";
    // The program to be replaced: any other program will do.
    fs::copy_file(fs::path(norvane::ProgramFolder()) / "helper_sleeper.exe", folder_ / "norvane.exe");
    fs::copy_file(fs::path(norvane::ProgramFolder()) / "files.dat", folder_ / "files.dat");
    SetRetrySeconds(20);
  }
  void TearDown() override {
    // The processes started here end first, a file holder with time left among them. The search by
    // name then catches programs that were started by the programs under test and so have no
    // handle in started_.
    for (HANDLE h : started_) {
      TerminateProcess(h, 0);
      WaitForSingleObject(h, 5000);
      CloseHandle(h);
    }
    for (const char* name : {"norvane.exe", "target.exe", "remxt.exe", "temp0a0.exe"}) EndProcessesOf(folder_ / name);
    std::error_code ignored;
    // With an error code the removal does not throw, so a file still in use cannot break the
    // teardown.
    fs::remove_all(folder_, ignored);
  }
  // Opening the stream truncates the file, so a test can call this again to override the 20
  // seconds from SetUp, as long as it does so before Start.
  void SetRetrySeconds(int seconds) {
    std::ofstream(folder_ / "norvane.ini") << "[Settings]\r\nUpdateServer=\r\nUpdaterRetrySeconds=" << seconds << "\r\n";
  }
  HANDLE Start(const fs::path& exe, const std::string& arguments = "") {
    // The quotes keep a path with spaces together as the first word of the command line, from
    // which CreateProcess takes the program because no separate application name is passed.
    std::string command = "\"" + exe.string() + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.string().c_str(), &si,
                        &pi))
      return nullptr;
    CloseHandle(pi.hThread);
    // started_ owns the process handle and TearDown closes it. Callers may wait on the returned
    // handle but must not close it.
    started_.push_back(pi.hProcess);
    return pi.hProcess;
  }
  // Holds folder_/name open without delete sharing for the seconds.
  void Lock(const std::string& name, int seconds) {
    HANDLE holder = Start(fs::path(norvane::ProgramFolder()) / "helper_file_holder.exe",
                          "\"" + (folder_ / name).string() + "\" " + std::to_string(seconds));
    ASSERT_NE(holder, nullptr);
    const std::string event = "nv_file_holder_" + std::to_string(GetProcessId(holder));
    // The holder's event is named after its process id, and its mere existence is the signal, so
    // it is opened but not waited on. The loop allows 100 tries of 50 ms, about 5 seconds. Going
    // on earlier could let the updater reach the target before it is locked.
    for (int i = 0; i < 100; ++i) {
      if (HANDLE ready = OpenEventA(SYNCHRONIZE, FALSE, event.c_str())) {
        CloseHandle(ready);
        return;
      }
      Sleep(50);
    }
    FAIL() << "the holder did not open " << name;
  }
  static DWORD ExitCodeOf(HANDLE process, DWORD milliseconds) {
    // STILL_ACTIVE (259) stands for a process that did not end in time. It differs from the codes
    // 0 and 2 the tests expect, so a timeout fails the comparison.
    if (WaitForSingleObject(process, milliseconds) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return code;
  }
  bool GoneWithin(const fs::path& path, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 100) {
      if (!fs::exists(path)) return true;
      Sleep(100);
    }
    // One last look covers a file that vanished during the final sleep.
    return !fs::exists(path);
  }

  fs::path folder_, program_;
  std::vector<HANDLE> started_;
};

TEST_F(SelfReplacement, TheUpdaterCopyWritesNorvaneExeAndTheNewProgramDeletesIt) {
  fs::copy_file(program_, folder_ / "remxt.exe");
  HANDLE updater = Start(folder_ / "remxt.exe");
  ASSERT_NE(updater, nullptr);
  EXPECT_EQ(ExitCodeOf(updater, 30000), 0u) << "the updater copy ends by itself, without a window";
  EXPECT_EQ(Bytes(folder_ / "norvane.exe"), Bytes(program_));
  EXPECT_TRUE(GoneWithin(folder_ / "remxt.exe", 20000)) << "the started norvane.exe removes the updater copy";
  // EndProcessesOf is both the check and the clean-up: it counts the one running copy and ends it.
  EXPECT_EQ(EndProcessesOf(folder_ / "norvane.exe"), 1) << "the new program runs";
}

TEST_F(SelfReplacement, ATargetLockedForAWhileIsReplacedOnceReleased) {
  fs::copy_file(program_, folder_ / "remxt.exe");
  // The 3 seconds of the lock lie well inside the 20 seconds of retrying set by SetUp, so the
  // updater should get through without leaving a log.
  Lock("norvane.exe", 3);
  HANDLE updater = Start(folder_ / "remxt.exe");
  EXPECT_EQ(ExitCodeOf(updater, 30000), 0u);
  EXPECT_EQ(Bytes(folder_ / "norvane.exe"), Bytes(program_));
  EXPECT_FALSE(fs::exists(folder_ / "remxt.log"));
}

TEST_F(SelfReplacement, ATargetLockedPastTheBoundEndsWithTheReasonAndKeepsTheOldProgram) {
  // Two seconds of retrying against a lock of 60 make sure that the updater gives up while the
  // file is still held.
  SetRetrySeconds(2);
  const auto old = Bytes(folder_ / "norvane.exe");
  fs::copy_file(program_, folder_ / "remxt.exe");
  Lock("norvane.exe", 60);
  HANDLE updater = Start(folder_ / "remxt.exe");
  // The box has to be closed from here, because the updater waits in it and would not reach its
  // exit code otherwise.
  EXPECT_TRUE(CloseMessageBoxOf(GetProcessId(updater), 20000)) << "the reason is shown";
  EXPECT_EQ(ExitCodeOf(updater, 20000), 2u);
  EXPECT_EQ(Bytes(folder_ / "norvane.exe"), old);
  const auto log = Bytes(folder_ / "remxt.log");
  EXPECT_NE(std::string(log.begin(), log.end()).find("Cannot replace"), std::string::npos);
}

TEST_F(SelfReplacement, TheTemporaryCopyReplacesItsTargetWhichDeletesTheCopy) {
  // The target starts as a copy of the helper program, so equality with program_ afterwards proves
  // that it was replaced.
  fs::copy_file(folder_ / "norvane.exe", folder_ / "target.exe");
  fs::copy_file(program_, folder_ / "Temp0A0.exe");   // any letter case
  HANDLE copy = Start(folder_ / "Temp0A0.exe", "\"" + (folder_ / "target.exe").string() + "\"");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ExitCodeOf(copy, 30000), 0u) << "the copy quits once it started its target";
  EXPECT_EQ(Bytes(folder_ / "target.exe"), Bytes(program_));
  EXPECT_TRUE(GoneWithin(folder_ / "Temp0A0.exe", 20000)) << "target.exe deltemp removes temp0a0.exe";
  EXPECT_EQ(EndProcessesOf(folder_ / "target.exe"), 1);
}

TEST_F(SelfReplacement, DeltempWithoutATemporaryCopyStartsAtOnce) {
  // The bound of 120 seconds is far above the 30 seconds this test waits for the window, so a
  // start that sat out the whole bound would fail.
  SetRetrySeconds(120);
  // copy_file without options fails on an existing destination, so the helper program from SetUp
  // has to go first.
  fs::remove(folder_ / "norvane.exe");
  fs::copy_file(program_, folder_ / "norvane.exe");
  HANDLE started = Start(folder_ / "norvane.exe", "deltemp");
  ASSERT_NE(started, nullptr);
  const DWORD processId = GetProcessId(started);
  bool shown = false;
  for (int waited = 0; waited < 30000 && !shown; waited += 100) {
    HWND main = FindWindowA("TForm1", nullptr);
    DWORD owner = 0;
    if (main) GetWindowThreadProcessId(main, &owner);
    // Another program may own a window of the same class, so the process id is compared as well as
    // the visibility.
    shown = owner == processId && IsWindowVisible(main);
    if (!shown) Sleep(100);
  }
  EXPECT_TRUE(shown) << "a missing temp0a0.exe ends the clean-up at once, long before its bound";
}

}  // namespace
