#include "systools/process_tasks.h"

#include <algorithm>

#include "machine_state.h"
#include "scan/file_tests.h"
#include "platform/unique_handle.h"
#include "scan/path_text.h"

namespace norvane {
namespace {

using namespace testing;

// Copies of the sleeper helper under a name of their own, started for a test.
class TaskProcesses : public ::testing::Test {
 protected:
  void TearDown() override {
    for (PROCESS_INFORMATION& p : started_) {
      TerminateProcess(p.hProcess, 0);
      WaitForSingleObject(p.hProcess, 5000);
      CloseHandle(p.hProcess);
      CloseHandle(p.hThread);
    }
  }

  std::string CopySleeper(const std::string& name) {
    const std::string path = folder_.Path() + "\\" + name;
    EXPECT_TRUE(CopyFileA((ProgramDirectory() + "\\helper_sleeper.exe").c_str(), path.c_str(), FALSE));
    return path;
  }

  HANDLE Start(const std::string& path) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string command = "\"" + path + "\" 60";
    EXPECT_TRUE(CreateProcessA(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &info));
    started_.push_back(info);
    WaitForInputIdle(info.hProcess, 2000);
    return info.hProcess;
  }

  static bool Ended(HANDLE process) { return WaitForSingleObject(process, 5000) == WAIT_OBJECT_0; }

  static long Rows(const std::vector<std::string>& paths, const std::string& path) {
    return std::count_if(paths.begin(), paths.end(), [&](const std::string& p) { return EqualsIgnoringCase(p, path); });
  }

  ScratchFolder folder_{"tasks"};
  SystemFilePresence presence_;
  std::vector<PROCESS_INFORMATION> started_;
};

TEST_F(TaskProcesses, TwoProcessesOfOneProgramAreTwoRowsAndEndTogether) {
  const std::string path = CopySleeper("nvtask_twice.exe");
  HANDLE first = Start(path);
  HANDLE second = Start(path);
  const std::vector<std::string> paths = ListTaskPaths(presence_);
  EXPECT_EQ(Rows(paths, path), 2);
  // Every listed path names a present file.
  for (const std::string& p : paths) EXPECT_TRUE(FilePresent(p)) << p;

  std::vector<std::string> failed;
  EndTasks({path}, /*deleteFiles=*/false, presence_, [&](const std::string& p) { failed.push_back(p); });
  EXPECT_TRUE(Ended(first));
  EXPECT_TRUE(Ended(second));
  EXPECT_TRUE(failed.empty());
  EXPECT_TRUE(fs::exists(path));   // the delete box was clear
  EXPECT_EQ(Rows(ListTaskPaths(presence_), path), 0);
}

TEST_F(TaskProcesses, WithDeleteTheProgramFileGoesToo) {
  const std::string path = CopySleeper("nvtask_delete.exe");
  HANDLE process = Start(path);
  const std::string other = CopySleeper("nvtask_other.exe");
  HANDLE untouched = Start(other);
  std::vector<std::string> failed;
  EndTasks({path}, /*deleteFiles=*/true, presence_, [&](const std::string& p) { failed.push_back(p); });
  EXPECT_TRUE(Ended(process));
  EXPECT_TRUE(failed.empty());
  EXPECT_FALSE(fs::exists(path));
  // Only the named program ended.
  EXPECT_EQ(WaitForSingleObject(untouched, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(TaskProcesses, AFileThatCannotBeDeletedIsReported) {
  const std::string path = CopySleeper("nvtask_locked.exe");
  // Held open without sharing the delete right.
  UniqueFileHandle hold(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(hold);
  std::vector<std::string> failed;
  EndTasks({path}, /*deleteFiles=*/true, presence_, [&](const std::string& p) { failed.push_back(p); });
  EXPECT_EQ(failed, std::vector<std::string>{path});
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace norvane
