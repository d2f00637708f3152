// The full scan window on its own, its links recorded: the drive list and its
// ticks, Scan starting the scan a second after the window closed, the close box
// running nothing, and every answer of the abort dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/message_slots.h"
#include "scan/full_scan_window.h"
#include "pump_until.h"
#include "ui/scripted_interaction.h"

namespace norvane {
namespace {

// The exact text of the first question, its lines parted by a bare carriage return. A change to
// the default message has to be made here as well.
const std::string kAbortQuestion =
    "Do you want to abort full scan process?\r\rNote:\rIf aborting without full scan process your computer might not "
    "be cleaned 100%!";

// Puts the real window between recorded links and scripted message boxes: the links note what the
// window asks for, and the scripted answers stand in for the user.
class FullScanWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    texts.AssignDefaults();
    FullScanWindowLinks links;
    links.enableMainWindow = [this](bool enabled) { mainWindowEnabled = enabled; };
    // Read again on every call, so a drive added to the list during a test appears at the next
    // refresh.
    links.fixedDrives = [this] { return drives; };
    links.runFullScan = [this](const std::string& list) {
      scans.push_back(list);
      // Sampled at the moment the scan starts, because later checks could not tell whether the
      // request was cleared before or after it.
      abortRequestAtScan = state.abortRequested;
    };
    links.runFix = [this] { ++fixes; };
    links.leaveScanPage = [this](const std::string& status) { leftWith.push_back(status); };
    form.SetLinks(std::move(links));
    form.Create(TForm3::Options());
    // Notes for each message box whether the main window was enabled while the box was up.
    ui.whileShown = [this](const ui::ShownMessage&) { enabledDuringBox.push_back(mainWindowEnabled); };
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < form.cList1.Count(); ++i) rows.push_back(form.cList1.Text(i));
    return rows;
  }
  void Untick(const std::string& root) {
    // Compares by text and not by row, so a test need not know the order; a root that is not
    // listed changes nothing.
    for (int i = 0; i < form.cList1.Count(); ++i)
      if (form.cList1.Text(i) == root) form.cList1.SetChecked(i, false);
  }
  // Long enough for Timer1 to have ticked, had it been started.
  void WaitPastTheTimer() { PumpUntil([] { return false; }, 1500); }

  std::vector<std::string> drives = {"C:\\", "D:\\", "Z:\\"};
  MessageTexts texts;
  ScanState state;
  ui::ScriptedInteraction ui;
  // Built from ui, texts and state, which must stay declared above it, since members are
  // constructed in the order of their declaration.
  TForm3 form{ui, texts, state};

  bool mainWindowEnabled = true;
  std::vector<bool> enabledDuringBox;
  std::vector<std::string> scans;
  // Starts as true, so a test that expects false fails if the scan link was never called.
  bool abortRequestAtScan = true;
  int fixes = 0;
  std::vector<std::string> leftWith;
};

TEST_F(FullScanWindowTest, ShowingListsEveryFixedDriveTickedAndHoldsTheMainWindow) {
  EXPECT_EQ(form.Caption(), "Full scan process!");
  form.Show();
  EXPECT_TRUE(form.Visible());
  EXPECT_FALSE(mainWindowEnabled);
  EXPECT_EQ(Rows(), drives);
  for (int i = 0; i < form.cList1.Count(); ++i) EXPECT_TRUE(form.cList1.Checked(i)) << i;
  EXPECT_EQ(form.DriveList(), "C:\\;D:\\;Z:\\;");
  EXPECT_EQ(form.Label1.Caption(), "Scan drives C:\\;D:\\;Z:\\;");
  EXPECT_EQ(form.GroupBox1.Caption(), "Please select drives for full scan:");
  EXPECT_EQ(form.Memo1.Text(), texts[message_slots::kFullScanIntro]);
  // Showing the window must not start the countdown; only the Scan button or a No in the abort
  // dialog does.
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), 1000u);

  // The controls in their designed order, as the language files walk them.
  std::vector<std::string> names;
  for (const ui::Component* c : form.components()) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Memo1", "GroupBox1", "cList1", "xpButton2", "Label1", "xpButton1",
                                             "xpButton3", "Timer1"}));
  EXPECT_EQ(form.Label1.hint, "-1");
}

TEST_F(FullScanWindowTest, TicksMakeTheDriveListInListOrderAndRefreshTicksAllAgain) {
  const struct {
    std::vector<std::string> unticked;
    std::string list;
  } cases[] = {
      {{"Z:\\"}, "C:\\;D:\\;"},
      {{"C:\\", "Z:\\"}, "D:\\;"},
      {{"D:\\"}, "C:\\;Z:\\;"},
      {{"C:\\", "D:\\", "Z:\\"}, ""},
  };
  form.Show();
  for (const auto& c : cases) {
    form.xpButton2.Click();  // "Refresh": every drive ticked again
    ASSERT_EQ(form.DriveList(), "C:\\;D:\\;Z:\\;");
    for (const std::string& root : c.unticked) Untick(root);
    EXPECT_EQ(form.DriveList(), c.list) << c.unticked.size();
    EXPECT_EQ(form.Label1.Caption(), "Scan drives " + c.list);
  }
  // Ticking again puts the drive back in its place, not at the end.
  form.cList1.SetChecked(0, true);
  EXPECT_EQ(form.DriveList(), "C:\\;");

  // A drive that appeared meanwhile is listed by Refresh.
  drives.push_back("E:\\");
  form.xpButton2.Click();
  EXPECT_EQ(Rows(), drives);
  EXPECT_EQ(form.DriveList(), "C:\\;D:\\;Z:\\;E:\\;");
}

TEST_F(FullScanWindowTest, ScanClosesTheWindowAndTheScanStartsFromTheTimer) {
  form.Show();
  Untick("Z:\\");
  // Set on purpose, so that the check at the scan's start proves the window cleared it.
  state.abortRequested = true;  // as the main window's showing leaves it
  form.xpButton1.Click();       // "Scan"
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(mainWindowEnabled);
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_TRUE(scans.empty()) << "the scan waits for the timer";

  // The 5000 milliseconds are an upper bound; the wait ends as soon as the scan link has been
  // called.
  ASSERT_TRUE(PumpUntil([&] { return !scans.empty(); }, 5000));
  EXPECT_EQ(scans, (std::vector<std::string>{"C:\\;D:\\;"}));
  EXPECT_FALSE(abortRequestAtScan) << "the abort request is cleared before the scan";
  EXPECT_FALSE(form.Timer1.Enabled());
  // Waits past another interval, as a timer left running would start a second scan.
  WaitPastTheTimer();
  EXPECT_EQ(scans.size(), 1u) << "one tick, one scan";
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FullScanWindowTest, EveryDriveUntickedStillStartsTheScanWithAnEmptyList) {
  form.Show();
  for (const std::string& root : drives) Untick(root);
  form.xpButton1.Click();
  // The list of scans then holds one empty text, so it is no longer empty and the wait ends.
  ASSERT_TRUE(PumpUntil([&] { return !scans.empty(); }, 5000));
  EXPECT_EQ(scans, (std::vector<std::string>{""}));
}

TEST_F(FullScanWindowTest, TheCloseBoxRunsNeitherTheScanNorTheAbortDialog) {
  // With files found, the abort dialog would have both its questions to ask, so the absence of any
  // message shows that it did not run.
  state.foundCount = 3;
  form.Show();
  // SendMessage returns only after the window has handled the message, so the result can be
  // checked on the next line.
  SendMessageA(form.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(mainWindowEnabled);
  WaitPastTheTimer();
  EXPECT_TRUE(scans.empty());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(fixes, 0);
  EXPECT_TRUE(leftWith.empty());
}

// Abort, then the abort dialog's answers: No runs the scan after all; Yes gives
// it up and, when something was found, asks whether to fix now.
TEST_F(FullScanWindowTest, TheAbortDialogsAnswers) {
  // Each row gives the scripted answers and what must follow. With two files found, Yes then No
  // takes two boxes and leaves the scan page with a status; Yes then Yes runs the cleaning link
  // once and does not leave the page.
  const struct {
    const char* name;
    int found;
    std::vector<int> answers;
    std::size_t boxes;
    bool scanned;
    int fixed;
    std::vector<std::string> left;
    bool abortedAfter;
  } cases[] = {
      {"No: the scan runs after all", 2, {IDNO}, 1, true, 0, {}, false},
      {"Yes with nothing found", 0, {IDYES}, 1, false, 0, {"Scan process finished."}, true},
      {"Yes, then No to cleaning", 2, {IDYES, IDNO}, 2, false, 0, {"Scan process finished."}, true},
      {"Yes, then Yes to cleaning", 2, {IDYES, IDYES}, 2, false, 1, {}, true},
  };
  // All rows use the same window, so every record is cleared first and the later counts belong to
  // one row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scans.clear();
    fixes = 0;
    leftWith.clear();
    ui.messages.clear();
    enabledDuringBox.clear();
    state.foundCount = c.found;
    // Cleared so that giving up reports "finished"; the test below covers the other status.
    state.abortRequested = false;
    ui.answers.assign(c.answers.begin(), c.answers.end());

    form.Show();
    // The row before may have ended as aborted, so showing the window again has to reset that.
    ASSERT_FALSE(form.Aborted());
    Untick("Z:\\");
    form.xpButton3.Click();  // "Abort"
    EXPECT_FALSE(form.Visible());
    // Stops the test here if the count is wrong, because the lines below index into the messages.
    ASSERT_EQ(ui.messages.size(), c.boxes);
    EXPECT_EQ(ui.messages[0].text, kAbortQuestion);
    EXPECT_EQ(ui.messages[0].caption, "Norvane Pro Scan alert");
    EXPECT_EQ(ui.messages[0].buttons(), static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONINFORMATION));
    if (c.boxes > 1) {
      EXPECT_EQ(ui.messages[1].text, "Do you want to clean active virus alerts?");
      EXPECT_EQ(ui.messages[1].caption, "Question");
      EXPECT_EQ(ui.messages[1].icon(), static_cast<UINT>(MB_ICONQUESTION));
    }
    EXPECT_EQ(enabledDuringBox.front(), false) << "the main window is held while it asks";
    EXPECT_TRUE(mainWindowEnabled);
    EXPECT_EQ(fixes, c.fixed);
    EXPECT_EQ(form.FixRequested(), c.fixed > 0);
    EXPECT_EQ(leftWith, c.left);
    EXPECT_EQ(form.Aborted(), c.abortedAfter);

    // Needed by every row: the scan after a No starts only from the timer, and for the others the
    // wait shows that none starts.
    WaitPastTheTimer();
    EXPECT_EQ(scans, c.scanned ? std::vector<std::string>{"C:\\;D:\\;"} : std::vector<std::string>{});
  }
}

// The status the dialog leaves follows the abort request, as a scan's end does.
TEST_F(FullScanWindowTest, GivingUpAfterAnAbortedQuickScanSaysAborted) {
  state.abortRequested = true;
  // One answer is enough, because with nothing found there is no second question.
  ui.answers = {IDYES};
  form.Show();
  form.xpButton3.Click();
  EXPECT_EQ(leftWith, (std::vector<std::string>{"Scan process aborted."}));
}

}  // namespace
}  // namespace norvane
