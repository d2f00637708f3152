// A helper process of our own that holds a file open without delete sharing,
// for the tests of deletes that fail: the fix's and the Report Manager's.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

#include "machine_state.h"

namespace norvane::testing {

// helper_file_holder keeps the file open without delete sharing until the
// object goes. It is not named like any file it holds, so ending programs by
// a threat's file name leaves it running.
class FileHolder {
 public:
  explicit FileHolder(const std::string& path) {
    const std::string program = ProgramDirectory() + "\\helper_file_holder.exe";
    std::string command = "\"" + program + "\" \"" + path + "\" 120";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info_)) {
      throw std::runtime_error("cannot start " + program);
    }
    CloseHandle(info_.hThread);
    // The holder sets its event once the file is open.
    const std::string event = "nv_file_holder_" + std::to_string(info_.dwProcessId);
    for (int attempt = 0; attempt < 400; ++attempt) {
      if (HANDLE ready = OpenEventA(SYNCHRONIZE, FALSE, event.c_str())) {
        CloseHandle(ready);
        return;
      }
      if (WaitForSingleObject(info_.hProcess, 25) == WAIT_OBJECT_0) break;
    }
    throw std::runtime_error("the holder did not open " + path);
  }
  ~FileHolder() {
    Release();
    CloseHandle(info_.hProcess);
  }
  // Ends the holder, so the file can be deleted again.
  void Release() const {
    TerminateProcess(info_.hProcess, 0);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;

  bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

 private:
  PROCESS_INFORMATION info_ = {};
};

}  // namespace norvane::testing
