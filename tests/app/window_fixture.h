// Shared pieces of the main-window tests: a program folder of their own, actions
// that record what the buttons started, and the eleven windows on a scripted seam.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/program_windows.h"
#include "platform/program_folder.h"
#include "quarantine/quarantine_coding.h"
#include "ui/scripted_interaction.h"

namespace norvane::testing {

namespace fs = std::filesystem;

// The memo's lines with their time in the system's long time format as "T".
inline std::vector<std::string> MemoLinesWithoutTimes(const std::vector<std::string>& lines) {
  static const std::regex time("^[0-9]{1,2}:[0-9]{2}:[0-9]{2}( ?[AaPp][Mm])?: ");
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(std::regex_replace(line, time, "T: "));
  return out;
}

// Records every action in order, with the main window's page at that moment.
class RecordingActions : public MainWindowActions {
 public:
  explicit RecordingActions(TForm1* form = nullptr) : form_(form) {}
  std::vector<std::string> calls;
  UpdateCheckOutcome outcome = UpdateCheckOutcome::None;
  bool failTaskRefresh = false;

  void QuickScan() override { Record("QuickScan"); }
  void Fix() override { Record("Fix"); }
  void AddToQuarantine() override { Record("AddToQuarantine"); }
  void EndTasks() override { Record("EndTasks"); }
  void RefreshTasks() override {
    Record("RefreshTasks");
    if (failTaskRefresh) throw std::runtime_error("snapshot failed");
  }
  void DeleteStartupValues() override { Record("DeleteStartupValues"); }
  void RefreshStartup() override { Record("RefreshStartup"); }
  void RefreshServices() override { Record("RefreshServices"); }
  void RestartSelectedService() override { Record("RestartSelectedService"); }
  void StopSelectedService() override { Record("StopSelectedService"); }
  void StartSelectedService() override { Record("StartSelectedService"); }
  void StartUpdateCheck() override { Record("StartUpdateCheck"); }
  UpdateCheckOutcome UpdateOutcome() override { return outcome; }

 private:
  void Record(const std::string& name) {
    calls.push_back(form_ ? name + "@" + std::to_string(form_->Note1.PageIndex()) : name);
  }
  TForm1* form_;
};

// A fresh folder under the temp folder, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) : path_(fs::temp_directory_path() / ("nvui_" + name)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
    // A program started here never reaches for the network.
    std::ofstream(path_ / "norvane.ini") << "[Settings]\r\nUpdateServer=\r\n";
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // With a trailing backslash, as the program folder is kept.
  std::string Folder() const { return path_.string() + "\\"; }
  void AddSampleDatabase() const { fs::copy_file(fs::path(ProgramFolder()) / "files.dat", path_ / "files.dat"); }

 private:
  fs::path path_;
};

// Drops whatever earlier tests left in the thread's queue (a quit request too).
inline void DrainQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

inline void Click(const ui::Control& control) { SendMessageA(control.hwnd(), BM_CLICK, 0, 0); }

// The eleven windows of a program whose folder is a fresh one of the test's own
// (its quarantine too), on a scripted seam. Files the program reads at
// creation (files.dat, RegBase.rgk) go into folder before OpenWindows.
class ProgramWindowsTest : public ::testing::Test {
 protected:
  void OpenWindows() {
    DrainQueue();
    shared.texts.AssignDefaults();
    shared.programFolder = folder.Folder();
    shared.quarantine = QuarantineStore(shared.programFolder, kDefaultQuarantinePassword);
    // No test reaches for the network: the ones of the update check name their server.
    shared.settings.updateServer.clear();
    windows = std::make_unique<ProgramWindows>(ui, shared, [] { return std::string("Microsoft Windows 7"); });
    windows->CreateAll();
  }
  void TearDown() override {
    windows.reset();
    DrainQueue();
  }
  TForm1& form() { return windows->form1; }
  // The texts of the results list's rows.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < form().List1.Count(); ++i) rows.push_back(form().List1.Text(i));
    return rows;
  }

  TempFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  ui::ScriptedInteraction ui;
  SharedObjects shared;
  std::unique_ptr<ProgramWindows> windows;
};

}  // namespace norvane::testing
