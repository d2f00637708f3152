// The full scan through the program's windows: a quick scan finds a file, Yes to
// the offer shows the full scan window, drive C: alone stays ticked (Z: is the
// host's root), and the copies of the found file elsewhere on C: are logged,
// counted and cleaned by the next fix. Also Abort on the main window, the abort
// dialog's fix, and an empty drive list.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <regex>
#include <set>

#include "database/data_file.h"
#include "planted_machine.h"
#include "pump_until.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

// Posts a click on the main window's Abort when the full scan first writes into
// the status bar with Abort enabled: the scan takes it at its next message pump.
struct AbortOnFirstProgress {
  HWND abortButton = nullptr;
  bool posted = false;

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<AbortOnFirstProgress*>(data);
    if (message == SB_SETTEXTA && !self->posted && IsWindowEnabled(self->abortButton)) {
      self->posted = true;
      PostMessageA(self->abortButton, BM_CLICK, 0, 0);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
};

class MainWindowFullScanTest : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    dropper = planted.Plant("dropper.exe", kThreat);
    const std::string text = "15.12.2026 Norvane Pro DB, Upd 12\r\n[Start]\r\n"
                             "[Demo.Dropper]:%%WinTemp%%\\nvfs\\dropper.exe\r\n_end\r\n";
    const std::vector<std::uint8_t> image = EncodePlainDataFile(std::vector<std::uint8_t>(text.begin(), text.end()));
    WriteWholeFile(folder.Folder() + "files.dat", std::string(image.begin(), image.end()));
    OpenWindows();
    SendMessageA(form().hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  }

  TForm3& form3() { return windows->form3; }

  // Quick scan, its end box, then the offer answered with offer.
  void QuickScan(int offer) {
    ui.answers = {IDYES, IDOK, offer};
    Click(form().Button1);
  }
  // Leaves only drive C: ticked (never the host's root, Z:).
  void TickOnlyDriveC() {
    for (int i = 0; i < form3().cList1.Count(); ++i) form3().cList1.SetChecked(i, form3().cList1.Text(i) == "C:\\");
  }
  // Scan in the full scan window; answers once the scan has ended.
  bool FullScanEnds() {
    form3().xpButton1.Click();
    return PumpUntil([&] { return form().Button1.Enabled() && !form3().Timer1.Enabled(); }, 300000);
  }
  std::vector<std::string> CopiesInAlerts() {
    std::vector<std::string> copies;
    for (const TFileList& alert : shared.scan.alerts.Items())
      if (alert.FromFullScan) copies.push_back(alert.Path);
    std::sort(copies.begin(), copies.end());
    return copies;
  }
  std::vector<std::string> MemoSince(std::size_t from) {
    const auto lines = MemoLinesWithoutTimes(form().Memo2.Lines());
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                                    lines.end());
  }
  bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

  const std::string kThreat = "Harmless stand-in for a dropper, full scan test 2f41c9.";
  PlantedMachine planted{"nvfs"};
  std::string dropper;
};

TEST_F(MainWindowFullScanTest, CopiesElsewhereAreFoundCountedAndCleanedByTheNextFix) {
  // Copies under other names, and a file of the same size that is no copy.
  const std::string copyA = planted.Plant("elsewhere\\renamed.dat", kThreat);
  const std::string copyB = planted.Plant("elsewhere\\deeper\\still\\x.bin", kThreat);
  std::string sameSize = kThreat;
  sameSize.back() = '!';
  const std::string notACopy = planted.Plant("elsewhere\\same_size.exe", sameSize);

  QuickScan(IDYES);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[2].caption, "Question");
  ASSERT_TRUE(form3().Visible()) << "Yes to the offer shows the full scan window";
  EXPECT_FALSE(IsWindowEnabled(form().hwnd()));
  const std::vector<std::string> rowsBefore = Rows();
  ASSERT_EQ(rowsBefore, (std::vector<std::string>{"Infected with Demo.Dropper"}));

  // Every fixed drive is listed and ticked; the host's root is one of them.
  std::set<std::string> listed;
  for (int i = 0; i < form3().cList1.Count(); ++i) {
    listed.insert(form3().cList1.Text(i));
    EXPECT_TRUE(form3().cList1.Checked(i));
  }
  EXPECT_TRUE(listed.count("C:\\"));
  EXPECT_TRUE(listed.count("Z:\\"));
  TickOnlyDriveC();
  EXPECT_EQ(form3().DriveList(), "C:\\;");
  EXPECT_EQ(form3().Label1.Caption(), "Scan drives C:\\;");

  const std::size_t memoBefore = form().Memo2.Lines().size();
  bool heldDuringBox = false;
  ui.whileShown = [&](const ui::ShownMessage& shown) {
    if (shown.caption == "Alert") heldDuringBox = !IsWindowEnabled(form().hwnd());
  };
  ui.messages.clear();
  ui.answers = {IDOK};
  ASSERT_TRUE(FullScanEnds());

  EXPECT_FALSE(form3().Visible());
  EXPECT_EQ(CopiesInAlerts(), (std::vector<std::string>{copyB, copyA}));
  for (const TFileList& alert : shared.scan.alerts.Items()) {
    if (!alert.FromFullScan) continue;
    EXPECT_EQ(alert.VirusName, "Demo.Dropper");
    EXPECT_EQ(alert.Row, -1);
    EXPECT_EQ(alert.Md5, shared.scan.alerts.Items()[0].Md5);
  }
  EXPECT_EQ(shared.scan.foundCount, 3) << "the quick scan's one and two copies";

  std::vector<std::string> log = MemoSince(memoBefore);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "T: Scanning, please wait...");
  EXPECT_NE(std::find(log.begin(), log.end(), "T: Infected file (Demo.Dropper) " + copyA), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "T: Infected file (Demo.Dropper) " + copyB), log.end());
  for (const std::string& line : log) EXPECT_EQ(line.find(notACopy), std::string::npos) << line;
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "T: 3 Dangerous files have been found on your computer.");
  EXPECT_EQ(log.back(), "Click on \"Fix\" button to fix selected tasks.");
  EXPECT_EQ(shared.scanLog, form().Memo2.Lines()) << "the log the upload sends has them too";

  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Alert");
  EXPECT_EQ(ui.messages[0].text, "You have 3 dangerous files in your computer, click \"Fix\" button to fix this tasks!");
  EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_TRUE(ui.messages[0].onTop());
  EXPECT_TRUE(heldDuringBox);
  EXPECT_TRUE(IsWindowEnabled(form().hwnd()));
  EXPECT_EQ(Rows(), rowsBefore) << "the full scan adds no rows";
  EXPECT_TRUE(form().Button1.Enabled());
  EXPECT_TRUE(form().Button2.Enabled());
  EXPECT_FALSE(form().Button3.Enabled());
  EXPECT_TRUE(form().Button6.Visible());
  EXPECT_EQ(form().sb1.PanelText(0), "Scan process finished.");

  // The next fix cleans the copies, which have no rows to tick.
  ui.messages.clear();
  ui.answers = {IDYES, IDOK};
  Click(form().Button2);
  EXPECT_FALSE(Exists(dropper));
  EXPECT_FALSE(Exists(copyA));
  EXPECT_FALSE(Exists(copyB));
  EXPECT_TRUE(Exists(notACopy));

  // With the found files gone, a new copy is no copy of anything: the full
  // scan compares with the alerted files as they are now.
  const std::string lateCopy = planted.Plant("late\\again.dat", kThreat);
  form3().Show();
  TickOnlyDriveC();
  ui.messages.clear();
  ui.answers = {IDOK};
  ASSERT_TRUE(FullScanEnds());
  EXPECT_EQ(CopiesInAlerts(), (std::vector<std::string>{copyB, copyA}));
  EXPECT_EQ(shared.scan.foundCount, 3);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "You have 3 dangerous files in your computer, click \"Fix\" button to fix this tasks!");
  EXPECT_TRUE(Exists(lateCopy));
}

TEST_F(MainWindowFullScanTest, AnEmptyDriveListEndsAtOnce) {
  QuickScan(IDYES);
  ASSERT_TRUE(form3().Visible());
  for (int i = 0; i < form3().cList1.Count(); ++i) form3().cList1.SetChecked(i, false);
  EXPECT_EQ(form3().DriveList(), "");
  const std::size_t memoBefore = form().Memo2.Lines().size();
  ui.messages.clear();
  ui.answers = {IDOK};
  ASSERT_TRUE(FullScanEnds());
  EXPECT_EQ(MemoSince(memoBefore), (std::vector<std::string>{"T: Scanning, please wait...",
                                                            "T: 1 Dangerous files have been found on your computer.",
                                                            "Click on \"Fix\" button to fix selected tasks."}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "You have 1 dangerous files in your computer, click \"Fix\" button to fix this tasks!");
  EXPECT_EQ(form().sb1.PanelText(0), "Scan process finished.");
}

TEST_F(MainWindowFullScanTest, AbortOnTheMainWindowStopsTheFullScan) {
  QuickScan(IDYES);
  ASSERT_TRUE(form3().Visible());
  TickOnlyDriveC();
  AbortOnFirstProgress trigger;
  trigger.abortButton = form().Button3.hwnd();
  ASSERT_TRUE(SetWindowSubclass(form().sb1.hwnd(), AbortOnFirstProgress::Proc, 0x5ca5,
                                reinterpret_cast<DWORD_PTR>(&trigger)));
  const std::size_t memoBefore = form().Memo2.Lines().size();
  ui.messages.clear();
  const bool ended = FullScanEnds();
  RemoveWindowSubclass(form().sb1.hwnd(), AbortOnFirstProgress::Proc, 0x5ca5);
  ASSERT_TRUE(ended);
  ASSERT_TRUE(trigger.posted);

  EXPECT_TRUE(shared.scan.abortRequested);
  EXPECT_TRUE(ui.messages.empty()) << "an aborted full scan shows no box";
  const std::vector<std::string> log = MemoSince(memoBefore);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"T:  Scan process abort.", "T: 1 Dangerous files have been found on your computer.",
                                      "Click on \"Fix\" button to fix selected tasks."}));
  EXPECT_EQ(form().sb1.PanelText(0), "Scan process aborted.");
  EXPECT_TRUE(form().Button1.Enabled());
  EXPECT_TRUE(form().Button2.Enabled());
  EXPECT_FALSE(form().Button3.Enabled());
  EXPECT_TRUE(form().Button6.Visible());
}

// Abort in the full scan window, Yes to giving it up and Yes to cleaning: the
// fix runs at once, and no full scan follows.
TEST_F(MainWindowFullScanTest, TheAbortDialogsCleaningRunsTheFix) {
  QuickScan(IDYES);
  ASSERT_TRUE(form3().Visible());
  ui.messages.clear();
  ui.answers = {IDYES, IDYES, IDOK};
  form3().xpButton3.Click();  // "Abort"
  EXPECT_FALSE(Exists(dropper));
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].caption, "Norvane Pro Scan alert");
  EXPECT_EQ(ui.messages[1].text, "Do you want to clean active virus alerts?");
  EXPECT_EQ(ui.messages[2].text, "1 alerts have been cleaned!");
  EXPECT_TRUE(IsWindowEnabled(form().hwnd()));
  const std::size_t memoAfterFix = form().Memo2.Lines().size();
  PumpUntil([] { return false; }, 1500);  // past the timer, had it been started
  EXPECT_EQ(form().Memo2.Lines().size(), memoAfterFix) << "no full scan ran";
}

}  // namespace
}  // namespace norvane::testing
