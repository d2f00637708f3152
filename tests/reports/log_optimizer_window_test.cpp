// The Log Optimizer in the program's eleven windows, on the machine state of
// ReportMachine: "Build log" asks, writes "Information.txt" through the main
// window's pages and opens it through the shell seam; its log equals nvscan's
// stored one. Also No, an abort from the main window's "Abort log", and a log
// that cannot be written.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "database/data_file.h"
#include "report_machine.h"
#include "scan_test_support.h"
#include "window_fixture.h"

namespace norvane {
namespace {

using namespace testing;

std::string Golden(const std::string& name) {
  return ReadWholeFile(std::string(NORVANE_SOURCE_DIR) + "/tests/reports/golden/" + name + ".txt");
}

std::string SelfPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

class LogOptimizerTest : public ProgramWindowsTest {
 protected:
  static void SetUpTestSuite() { machine_ = new ReportMachine(); }
  static void TearDownTestSuite() {
    delete machine_;
    machine_ = nullptr;
  }

  void Open(std::vector<std::string> database = ReportMachine::DatabaseLines()) {
    const std::string text = DatabaseText(database);
    const std::vector<std::uint8_t> image = EncodePlainDataFile(std::vector<std::uint8_t>(text.begin(), text.end()));
    WriteWholeFile(folder.Folder() + "files.dat", std::string(image.begin(), image.end()));
    ASSERT_TRUE(CopyFileA((TestProgramFolder() + "RegBase.rgk").c_str(), (folder.Folder() + "RegBase.rgk").c_str(),
                          FALSE));
    // The maker's lines as nvscan's stored logs have them.
    shared.settings.reportAuthor = "Author: Report Test";
    shared.settings.reportWeb = "http://maker.test";
    OpenWindows();
    // As at start-up: the startup page lists the baseline when the main window is first used.
    windows->actions.RefreshStartup();
  }

  std::string LogPath() const { return folder.Folder() + "Information.txt"; }
  std::string Comparable() { return ComparableLog(ReadWholeFile(LogPath()), folder.Folder(), SelfPath(), *machine_); }
  TForm12& optimizer() { return windows->form12; }

  static ReportMachine* machine_;
};

ReportMachine* LogOptimizerTest::machine_ = nullptr;

TEST_F(LogOptimizerTest, BuildLogWritesWhatNvscanWritesAndOpensIt) {
  Open();
  form().Memo2.SetLines({"a line of an earlier scan"});
  ui.answers = {IDYES};
  optimizer().Show();
  optimizer().xpButton1Click();

  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Do you want to build full report?");
  EXPECT_EQ(ui.messages[0].caption, "Question");
  EXPECT_EQ(ui.messages[0].buttons(), static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_FALSE(optimizer().Visible());
  ASSERT_EQ(ui.launches.size(), 1u);
  EXPECT_EQ(ui.launches[0].verb, "open");
  EXPECT_EQ(ui.launches[0].file, LogPath());
  EXPECT_EQ(Comparable(), Golden("all"));

  // The log-mode scan cleared the memo and the results; its one finding has
  // a row of its own, ticked, at the index its alert holds.
  const std::vector<std::string> memo = form().Memo2.Lines();
  EXPECT_EQ(std::find(memo.begin(), memo.end(), "a line of an earlier scan"), memo.end());
  ASSERT_EQ(Rows(), std::vector<std::string>{"Infected with Trojan.LogTest"});
  EXPECT_TRUE(form().List1.Checked(0));
  ASSERT_EQ(shared.scan.alerts.Items().size(), 1u);
  EXPECT_EQ(shared.scan.alerts.Items()[0].Row, 0);

  // Step 16: the flag is clear, the main window's buttons are back.
  EXPECT_FALSE(shared.reportLog.InProgress());
  EXPECT_EQ(form().Button10.Caption(), "Full report log");
  EXPECT_TRUE(form().Button4.Enabled());
  EXPECT_TRUE(form().Button7.Enabled());
}

TEST_F(LogOptimizerTest, TheCheckBoxesChooseTheSections) {
  Open();
  for (ui::CheckBox* box : {&optimizer().xpCheckBox1, &optimizer().xpCheckBox2, &optimizer().xpCheckBox3,
                            &optimizer().xpCheckBox4}) {
    box->SetChecked(false);
    box->onClick();
  }
  const ReportSections& sections = optimizer().Sections();
  EXPECT_FALSE(sections.infected || sections.processes || sections.startup || sections.services);
  ui.answers = {IDYES};
  optimizer().xpButton1Click();
  EXPECT_EQ(Comparable(), Golden("none"));
  // No scan ran, so nothing in the results changed.
  EXPECT_TRUE(shared.scan.alerts.Empty());
}

TEST_F(LogOptimizerTest, AnsweringNoWritesNothing) {
  Open();
  WriteWholeFile(LogPath(), "an earlier log\r\n");
  ui.answers = {IDNO};
  optimizer().xpButton1Click();
  EXPECT_EQ(ReadWholeFile(LogPath()), "an earlier log\r\n");
  EXPECT_FALSE(std::filesystem::exists(LogPath() + ".tmp"));
  EXPECT_TRUE(ui.launches.empty());
  EXPECT_EQ(form().Button10.Caption(), "Full report log");
  EXPECT_TRUE(form().Button4.Enabled());
}

TEST_F(LogOptimizerTest, ALogThatCannotBeWrittenIsAnErrorAndIsNotOpened) {
  Open();
  // A folder where the log goes: the finished file cannot take its place.
  std::filesystem::create_directories(LogPath());
  ui.answers = {IDYES};
  bool mainWindowEnabled = true;
  std::string captionMeanwhile;
  ui.whileShown = [&](const ui::ShownMessage& shown) {
    if (shown.caption != "Error") return;
    mainWindowEnabled = form().Enabled();
    captionMeanwhile = form().Button10.Caption();
  };
  optimizer().xpButton1Click();

  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "Error writing log file!");
  EXPECT_EQ(ui.messages[1].caption, "Error");
  EXPECT_EQ(ui.messages[1].icon(), static_cast<UINT>(MB_ICONERROR));
  EXPECT_FALSE(mainWindowEnabled);
  EXPECT_EQ(captionMeanwhile, "Abort log");
  EXPECT_TRUE(ui.launches.empty());
  EXPECT_TRUE(std::filesystem::is_directory(LogPath()));
  EXPECT_FALSE(std::filesystem::exists(LogPath() + ".tmp"));
  EXPECT_TRUE(form().Enabled());
  EXPECT_EQ(form().Button10.Caption(), "Full report log");
  EXPECT_FALSE(shared.reportLog.InProgress());
}

// "Abort log" on the main window, pressed at the build's first turn at the
// messages (in the log tail's service refresh): every later section is left
// out, and the shorter log is still finished and opened.
TEST_F(LogOptimizerTest, AbortLogLeavesOutTheLaterSectionsButFinishesTheFile) {
  Open();
  ui.answers = {IDYES};
  std::string captionMeanwhile;
  bool scanButtonMeanwhile = true;
  ui.whileShown = [&](const ui::ShownMessage& shown) {
    if (shown.text == "Do you want to build full report?") {
      // Waits in the queue for the build's first turn at the messages.
      PostMessageA(form().Button10.hwnd(), BM_CLICK, 0, 0);
      return;
    }
    captionMeanwhile = form().Button10.Caption();
    scanButtonMeanwhile = form().Button4.Enabled();
  };
  optimizer().xpButton1Click();

  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "Log process aborted!");
  EXPECT_EQ(ui.messages[1].caption, "Information");
  EXPECT_EQ(ui.messages[1].icon(), static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(captionMeanwhile, "Abort log");
  EXPECT_FALSE(scanButtonMeanwhile);
  ASSERT_EQ(ui.launches.size(), 1u);
  const std::string log = ReadWholeFile(LogPath());
  EXPECT_NE(log.find("Microsoft Windows"), std::string::npos);
  EXPECT_EQ(log.find("Detail report:"), std::string::npos) << log;
  EXPECT_EQ(log.find("Keyboard drivers:"), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - 15), "\r\nFinished...\r\n") << log;
  EXPECT_EQ(form().Button10.Caption(), "Full report log");
  EXPECT_TRUE(form().Button4.Enabled());
}

}  // namespace
}  // namespace norvane
