// Pieces shared by the fix tests: a sink that records what the fix reports,
// alerts built directly, and a helper process that holds a file open so that
// it cannot be deleted.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "planted_machine.h"
#include "remedy/remedy_sink.h"
#include "scan/alert_list.h"

namespace norvane::testing {

// Lines with their time in the system's long time format as "T".
inline std::string WithoutTime(const std::string& line) {
  static const std::regex time("^[0-9]{1,2}:[0-9]{2}:[0-9]{2}( ?[AaPp][Mm])?");
  return std::regex_replace(line, time, "T");
}

inline std::vector<std::string> WithoutTimes(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(WithoutTime(line));
  return out;
}

class RecordingRemedySink : public RemedySink {
 public:
  // Every report in order, as short texts ("log T: Cleaning x", "row 0 Cleaning...").
  std::vector<std::string> events;
  std::vector<std::string> logLines;
  std::map<int, std::string> rows;
  std::map<int, bool> unticked;
  bool answer = false;
  std::vector<std::string> boxes;  // "title|text"
  // Elapsed seconds at each StopElapsed.
  std::vector<double> stoppedAt;
  std::function<void()> onPump;

  void BeginWork() override { events.push_back("begin"); }
  void EndWork(bool fixAvailable) override { events.push_back(fixAvailable ? "end fix on" : "end fix off"); }
  void LogLine(const std::string& line) override {
    logLines.push_back(WithoutTime(line));
    events.push_back("log " + WithoutTime(line));
  }
  void StatusText(const std::string& text) override { events.push_back("status " + text); }
  bool IsRowTicked(int row) override { return !unticked.count(row); }
  void SetRowText(int row, const std::string& text) override {
    rows[row] = text;
    events.push_back("row " + std::to_string(row) + " " + text);
  }
  void ShowInformation(const std::string& text, const std::string& title) override { Box("info", title, text); }
  void ShowError(const std::string& text, const std::string& title) override { Box("error", title, text); }
  bool AskYesNo(const std::string& text, const std::string& title) override {
    Box("ask", title, text);
    return answer;
  }
  void PumpMessages() override {
    ++pumps;
    if (onPump) onPump();
  }
  // The fix's count at each stop of its retry clock.
  void StopElapsed(double seconds) override { stoppedAt.push_back(seconds); }

  int pumps = 0;

 private:
  void Box(const char* kind, const std::string& title, const std::string& text) {
    boxes.push_back(title + "|" + text);
    events.push_back(std::string(kind) + " " + title + "|" + text);
  }
};

enum AlertKind { kPrimary, kFolder, kSubfolder, kInFolder, kFullScanCopy };

inline TFileList MakeAlert(const std::string& path, const std::string& name, int row, AlertKind kind = kPrimary) {
  TFileList alert;
  alert.Path = path;
  alert.VirusName = name;
  alert.Row = row;
  alert.IsFolder = kind == kFolder;
  alert.IsSubfolder = kind == kSubfolder;
  alert.InFolder = kind == kInFolder;
  alert.FromFullScan = kind == kFullScanCopy;
  return alert;
}

// helper_file_holder keeps the file open without delete sharing until the
// object goes. It is not named like any file it holds, so ending programs by
// a threat's file name leaves it running.
class FileHolder {
 public:
  explicit FileHolder(const std::string& path) {
    const std::string program = TestProgramFolder() + "helper_file_holder.exe";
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

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace norvane::testing
