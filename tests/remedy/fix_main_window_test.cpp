// "Fix" in the real main window: the question, the rows of List1, the scan log
// memo, the status panel, the boxes with the window disabled, Timer1 counting
// the retries, and Abort.
#include <gtest/gtest.h>

#include <thread>

#include "fix_test_support.h"
#include "platform/unique_handle.h"
#include "machine_state.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

class FixMainWindowTest : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    OpenWindows();
    ui.messages.clear();  // no files.dat: creation said so
  }

  // An alert as the scan leaves it: its row "Infected with " + name, ticked.
  void AddRowAlert(const std::string& path, const std::string& name, AlertKind kind = kPrimary) {
    const int row = form().List1.Add("Infected with " + name, true);
    ASSERT_TRUE(shared.scan.alerts.Record(MakeAlert(path, name, row, kind)));
  }
  void ScanEnded() {
    form().Memo2.AddLine("12:00:00: Scanning, please wait...");
    shared.scanLog.push_back("12:00:00: Scanning, please wait...");
    form().Button2.SetEnabled(true);
  }

  PlantedMachine planted{"nvfixwin"};
};

TEST_F(FixMainWindowTest, FixAsksThenCleansTheTickedRowsAndReportsEachStep) {
  const std::string ticked = planted.Plant("ticked.exe");
  const std::string spared = planted.Plant("spared.exe");
  const std::string held = planted.Plant("held.exe");
  const std::string nest = planted.MakeFolder("nest");
  const std::string inner = planted.Plant("nest\\inner.dll");
  const FileHolder hold(held);
  AddRowAlert(ticked, "Demo.Ticked");
  AddRowAlert(spared, "Demo.Spared");
  AddRowAlert(held, "Demo.Held");
  AddRowAlert(nest, "Demo.Nest", kFolder);
  ASSERT_TRUE(shared.scan.alerts.Record(MakeAlert(inner, "Demo.Nest", -1, kInFolder)));
  form().List1.SetChecked(1, false);
  ScanEnded();
  // The fix finds the autostart keys in the baseline beside the program.
  const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  WriteWholeFile(folder.Folder() + "RegBase.rgk", "1\r\n1\r\n" + run + "\r\nuser\r\n");
  const RegValueGuard guard(HKEY_CURRENT_USER, run, "NvFixWindow");
  WriteRegString(HKEY_CURRENT_USER, run, "NvFixWindow", "\"" + ticked + "\" -start");

  ui.answers = {IDYES, IDOK, IDOK};
  std::vector<bool> disabledWhileShown;
  double secondsAtError = 0;
  bool fixOffWhileRunning = false, abortOnWhileRunning = false;
  ui.whileShown = [&](const ui::ShownMessage& shown) {
    disabledWhileShown.push_back(!IsWindowEnabled(form().hwnd()));
    if (shown.caption == "Error") {
      secondsAtError = form().fixSeconds;
      fixOffWhileRunning = !form().Button2.Enabled() && !form().xpButton5.Enabled() && !form().Button1.Enabled();
      abortOnWhileRunning = form().Button3.Enabled() && !form().Button6.Visible();
    }
  };
  Click(form().Button2);

  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].caption, "Question");
  EXPECT_EQ(ui.messages[0].text, "Do you wish to fix selected alerts?");
  EXPECT_EQ(ui.messages[0].buttons(), static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_EQ(ui.messages[1].caption, "Error");
  EXPECT_EQ(ui.messages[1].text, "Cannot clean file " + held + ".");
  EXPECT_EQ(ui.messages[1].icon(), static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(ui.messages[2].caption, "Information");
  EXPECT_EQ(ui.messages[2].text, "3 alerts have been cleaned!");
  EXPECT_EQ(ui.messages[2].icon(), static_cast<UINT>(MB_ICONINFORMATION));
  for (const ui::ShownMessage& shown : ui.messages) EXPECT_TRUE(shown.onTop()) << shown.text;
  EXPECT_EQ(disabledWhileShown, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(IsWindowEnabled(form().hwnd()));
  EXPECT_TRUE(fixOffWhileRunning);
  EXPECT_TRUE(abortOnWhileRunning);
  // Timer1 counted the retries of the held file.
  EXPECT_GT(secondsAtError, 4.0);

  EXPECT_FALSE(Exists(ticked));
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, run, "NvFixWindow").has_value());
  EXPECT_TRUE(Exists(spared));
  EXPECT_TRUE(Exists(held));
  EXPECT_FALSE(Exists(nest));
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(std::regex_match(rows[0], std::regex(R"(^Clean\.\.\.\[\d+\.\d\d sec\]$)"))) << rows[0];
  EXPECT_EQ(rows[1], "Infected with Demo.Spared");
  EXPECT_EQ(rows[2], "[Err] " + held);
  EXPECT_EQ(rows[3], "Clean...");

  EXPECT_EQ(WithoutTimes(form().Memo2.Lines()),
            (std::vector<std::string>{
                "T: Scanning, please wait...",
                "",
                "T: Cleaning please wait...",
                "T: Cleaning Demo.Ticked",
                "T: File cleaned " + ticked,
                "T: Cleaning Demo.Held",
                "T: Cannot clean file.",
                "T: Cleaning Demo.Nest",
                "T: File cleaned " + inner,
                "T: Directory removed " + nest,
                "T Cleaning process finished!",
            }));
  EXPECT_EQ(shared.scanLog, form().Memo2.Lines());
  EXPECT_EQ(form().sb1.PanelText(0), "Fix process finished.");
  EXPECT_FALSE(form().Button2.Enabled());
  EXPECT_FALSE(form().xpButton5.Enabled());
  EXPECT_TRUE(form().Button1.Enabled());
  EXPECT_FALSE(form().Button3.Enabled());
  EXPECT_TRUE(form().Button6.Visible());
  EXPECT_FALSE(form().Timer1.Enabled());
}

TEST_F(FixMainWindowTest, AnsweringNoTouchesNothing) {
  const std::string file = planted.Plant("kept.exe");
  AddRowAlert(file, "Demo.Kept");
  ScanEnded();
  ui.answers = {IDNO};
  Click(form().Button2);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(Exists(file));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Infected with Demo.Kept"}));
  EXPECT_EQ(form().Memo2.Lines().size(), 1u);
  EXPECT_TRUE(form().Button2.Enabled());
}

TEST_F(FixMainWindowTest, AbortButtonStopsTheFix) {
  const std::string first = planted.Plant("first.exe");
  const std::string second = planted.Plant("second.exe");
  AddRowAlert(first, "Demo.First");
  AddRowAlert(second, "Demo.Second");
  ScanEnded();
  ui.answers = {IDYES};
  // Queued now, handled when the fix first processes messages: Abort is enabled by then.
  PostMessageA(form().Button3.hwnd(), BM_CLICK, 0, 0);
  Click(form().Button2);

  EXPECT_TRUE(shared.scan.abortRequested);
  EXPECT_EQ(ui.messages.size(), 1u);  // the question only: no end box
  EXPECT_TRUE(Exists(second));
  const std::vector<std::string> lines = WithoutTimes(form().Memo2.Lines());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "T: Cleaning process aborted!");
  EXPECT_EQ(lines.back(), "If you wish Click on \"Quick Scan\" button to start scan again.");
  EXPECT_EQ(form().sb1.PanelText(0), "Fix process aborted.");
  EXPECT_FALSE(form().Button2.Enabled());
  EXPECT_TRUE(form().Button1.Enabled());
  EXPECT_FALSE(form().Button3.Enabled());
  EXPECT_TRUE(form().Button6.Visible());
}

TEST_F(FixMainWindowTest, ClosingTheWindowDuringTheFixOfAHeldFileEndsTheProgram) {
  const std::string held = planted.Plant("held.exe");
  const std::string next = planted.Plant("next.exe");
  const FileHolder hold(held);
  AddRowAlert(held, "Demo.Held");
  AddRowAlert(next, "Demo.Next");
  ScanEnded();
  ui.answers = {IDYES};
  // The close box, pressed while the fix retries the held file.
  PostMessageA(form().hwnd(), WM_CLOSE, 0, 0);
  // A fix that goes on behind the closed window would never end while the
  // file is held: past a generous wait the holder lets go, so that such a fix
  // returns and the checks below name the fault instead of a hung test.
  const UniqueKernelHandle fixReturned(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  std::thread guard([&] {
    if (WaitForSingleObject(fixReturned.Get(), 30000) == WAIT_TIMEOUT) hold.Release();
  });
  Click(form().Button2);
  SetEvent(fixReturned.Get());
  guard.join();

  EXPECT_TRUE(shared.scan.abortRequested);
  EXPECT_TRUE(hold.Running()) << "the fix went on until the holder was ended";
  EXPECT_TRUE(Exists(held));
  EXPECT_TRUE(Exists(next));
  const std::vector<std::string> lines = WithoutTimes(form().Memo2.Lines());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "T: Cleaning process aborted!");
  EXPECT_EQ(ui.messages.size(), 1u);  // the question only
  EXPECT_FALSE(form().Timer1.Enabled());
  // The quit request is still there for the program's message loop, which ends.
  EXPECT_FALSE(form().Visible());
  MSG quit;
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace norvane::testing
