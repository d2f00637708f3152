// Copies of the sleeper helper, started under names of our own for the task
// tests and ended when the object goes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine_state.h"

namespace norvane::testing {

class SleeperProcesses {
 public:
  explicit SleeperProcesses(const std::string& folderName) : folder_(folderName) {}
  ~SleeperProcesses() {
    for (PROCESS_INFORMATION& p : started_) {
      TerminateProcess(p.hProcess, 0);
      WaitForSingleObject(p.hProcess, 5000);
      CloseHandle(p.hProcess);
      CloseHandle(p.hThread);
    }
  }
  SleeperProcesses(const SleeperProcesses&) = delete;
  SleeperProcesses& operator=(const SleeperProcesses&) = delete;

  // The program file of a copy named name (made on first use), not started.
  std::string Copy(const std::string& name) const {
    const std::string path = folder_.Path() + "\\" + name;
    if (!fs::exists(path))
      EXPECT_TRUE(CopyFileA((ProgramDirectory() + "\\helper_sleeper.exe").c_str(), path.c_str(), FALSE));
    return path;
  }

  // Starts the copy named name; returns its program path. Processes are
  // numbered in start order.
  std::string Start(const std::string& name) {
    const std::string path = Copy(name);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string command = "\"" + path + "\" 60";
    EXPECT_TRUE(CreateProcessA(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &info));
    started_.push_back(info);
    return path;
  }

  bool Running(std::size_t index) const { return WaitForSingleObject(started_.at(index).hProcess, 0) == WAIT_TIMEOUT; }
  bool Ended(std::size_t index) const {
    return WaitForSingleObject(started_.at(index).hProcess, 5000) == WAIT_OBJECT_0;
  }

 private:
  ScratchFolder folder_;
  std::vector<PROCESS_INFORMATION> started_;
};

}  // namespace norvane::testing
