/*
 * Checks the listing and ending of processes by program path, using sleeper processes started for
 * the purpose. The listing gives one path per process, so a program running twice appears twice,
 * while EndTasks ends all processes of a path it is given. It can also delete the program file,
 * and it passes a path that fails to a callback.
 */
#include "systools/process_tasks.h"

#include <algorithm>

#include "machine_state.h"
#include "sleeper_processes.h"
#include "scan/file_tests.h"
#include "platform/unique_handle.h"
#include "base/path_text.h"

namespace norvane {
namespace {

using namespace testing;

class TaskProcesses : public ::testing::Test {
 protected:
  // Ignores case, because the listing may spell a path differently from the one the test started.
  static long Rows(const std::vector<std::string>& paths, const std::string& path) {
    return std::count_if(paths.begin(), paths.end(), [&](const std::string& p) { return EqualsIgnoringCase(p, path); });
  }

  SleeperProcesses sleepers_{"tasks"};
  SystemFilePresence presence_;
};

TEST_F(TaskProcesses, TwoProcessesOfOneProgramAreTwoRowsAndEndTogether) {
  const std::string path = sleepers_.Start("nvtask_twice.exe");
  sleepers_.Start("nvtask_twice.exe");
  const std::vector<std::string> paths = ListTaskPaths(presence_);
  EXPECT_EQ(Rows(paths, path), 2);
  // Every listed path names a present file.
  for (const std::string& p : paths) EXPECT_TRUE(FilePresent(p)) << p;

  std::vector<std::string> failed;
  // The path is given once, yet both processes must end.
  EndTasks({path}, /*deleteFiles=*/false, presence_, [&](const std::string& p) { failed.push_back(p); });
  EXPECT_TRUE(sleepers_.Ended(0));
  EXPECT_TRUE(sleepers_.Ended(1));
  EXPECT_TRUE(failed.empty());
  EXPECT_TRUE(fs::exists(path));   // the delete box was clear
  EXPECT_EQ(Rows(ListTaskPaths(presence_), path), 0);
}

TEST_F(TaskProcesses, WithDeleteTheProgramFileGoesToo) {
  const std::string path = sleepers_.Start("nvtask_delete.exe");
  sleepers_.Start("nvtask_other.exe");
  std::vector<std::string> failed;
  EndTasks({path}, /*deleteFiles=*/true, presence_, [&](const std::string& p) { failed.push_back(p); });
  EXPECT_TRUE(sleepers_.Ended(0));
  EXPECT_TRUE(failed.empty());
  EXPECT_FALSE(fs::exists(path));
  // Only the named program ended.
  EXPECT_TRUE(sleepers_.Running(1));
}

TEST_F(TaskProcesses, AFileThatCannotBeDeletedIsReported) {
  // Copied but not started, so there is no process to end and the delete is the step that fails.
  const std::string path = sleepers_.Copy("nvtask_locked.exe");
  // Held open without sharing the delete right.
  UniqueFileHandle hold(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(hold);
  std::vector<std::string> failed;
  EndTasks({path}, /*deleteFiles=*/true, presence_, [&](const std::string& p) { failed.push_back(p); });
  // Exactly one report for the path, and the file is still there.
  EXPECT_EQ(failed, std::vector<std::string>{path});
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace norvane
