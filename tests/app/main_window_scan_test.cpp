// "Scan for viruses" and "Quick scan" in the real main window, on a planted
// machine state, with message boxes answered through the scripted seam.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <regex>

#include "database/data_file.h"
#include "ignore/ignore_lists.h"
#include "every_kind_machine.h"
#include "planted_machine.h"
#include "scan/inventory_builder.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "scan/process_snapshot.h"
#include "scan/quick_scan.h"
#include "locations/system_folders.h"
#include "scan_test_support.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

void WriteDatabase(const std::string& path, const std::vector<std::string>& lines) {
  std::string text = "15.12.2026 Norvane Pro DB, Upd 12\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  text += "_end\r\n";
  const std::vector<std::uint8_t> image = EncodePlainDataFile(std::vector<std::uint8_t>(text.begin(), text.end()));
  WriteWholeFile(path, std::string(image.begin(), image.end()));
}

// Resizes the main window each time the scan writes a line into its log memo,
// in the middle of the scan, as a user restoring the window would. The resize is
// sent at once rather than posted, so it lands mid-scan however often the scan
// handles its messages.
class ResizeOnEachLogLine {
 public:
  ResizeOnEachLogLine(HWND form, HWND memo, HWND abort) {
    form_ = form;
    memo_ = memo;
    abort_ = abort;
    resizes_ = 0;
    resizesDuringScan_ = 0;
    hook_ = SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId());
  }
  ~ResizeOnEachLogLine() { UnhookWindowsHookEx(hook_); }
  int Resizes() const { return resizes_; }
  int ResizesDuringScan() const { return resizesDuringScan_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == memo_ && sent->message == EM_REPLACESEL) {
      ++resizes_;
      // The scan's own Abort button is enabled only while the scan runs.
      if (IsWindowEnabled(abort_)) ++resizesDuringScan_;
      SendMessageA(form_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(605, 300));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline HWND form_ = nullptr;
  static inline HWND memo_ = nullptr;
  static inline HWND abort_ = nullptr;
  static inline int resizes_ = 0;
  static inline int resizesDuringScan_ = 0;
  HHOOK hook_ = nullptr;
};

class MainWindowScanTest : public ProgramWindowsTest {
 protected:
  void Open(const std::vector<std::string>* database) {
    if (database) WriteDatabase(folder.Folder() + "files.dat", *database);
    OpenWindows();
    SendMessageA(form().hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  }

  PlantedMachine planted{"nvwin"};
};

TEST_F(MainWindowScanTest, ScanForVirusesFillsTheResultsAndEndsWithTheCount) {
  const std::string dropper = planted.Plant("dropper.exe");
  planted.Plant("nest\\inner.dll");
  const DWORD worm = planted.StartProgram("elsewhere\\nvwinworm.exe");
  const std::string wormPath = PlantedMachine::SnapshotPath(worm);
  const std::vector<std::string> database = {
      "[Start]",
      "[Demo.Dropper]:%%WinTemp%%\\nvwin\\dropper.exe",
      "[Demo.Nest]:%%WinTemp%%\\nvwin\\nest\\\\",
      "[Demo.Absent]:%%WinTemp%%\\nvwin\\absent.exe",
      "[Win32Root]\\Temp",
      "[Demo.Worm]:nvwinworm.exe",  // not there, but running elsewhere
  };
  Open(&database);
  ASSERT_TRUE(ui.messages.empty());

  ui.answers = {IDYES, IDOK, IDNO};
  // What the window shows while the end-of-scan box is up.
  bool disabledWhileShown = false;
  ui.whileShown = [&](const ui::ShownMessage& shown) {
    if (shown.caption == "Alert") disabledWhileShown = !IsWindowEnabled(form().hwnd());
  };
  Click(form().Button4);  // "Scan for viruses"

  EXPECT_EQ(form().Note1.PageIndex(), TForm1::kScanPage);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].caption, "Question");
  EXPECT_EQ(ui.messages[0].text,
            "Would you like to scan your computer for Viruses, Malwares, Worms, Spyware & Adware?\r\r"
            "Important note:\rBefore scanning please close Internet Explorer/Internet Browsers and all Active "
            "Applications.");
  EXPECT_EQ(ui.messages[0].buttons(), static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_TRUE(ui.messages[0].onTop());
  EXPECT_EQ(ui.messages[1].caption, "Alert");
  EXPECT_EQ(ui.messages[1].text,
            "You have 4 dangerous files on your computer, Click on \"Fix\" button to Fix Selected Issues.");
  EXPECT_EQ(ui.messages[1].icon(), static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_TRUE(disabledWhileShown);
  EXPECT_TRUE(IsWindowEnabled(form().hwnd()));
  // After the end box, the offer of the full scan; No leaves its window hidden.
  EXPECT_EQ(ui.messages[2].caption, "Question");
  EXPECT_EQ(ui.messages[2].text,
            "Malware often leaves copies of itself under other names. Would you like to search every fixed drive "
            "for copies of the files found? This might take a few minutes.");
  EXPECT_EQ(ui.messages[2].buttons(), static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(ui.messages[2].icon(), static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_TRUE(ui.messages[2].onTop());
  EXPECT_FALSE(windows->form3.Visible());

  // The placeholder row is gone; each primary finding has a ticked row.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Infected with Demo.Dropper", "Infected with Demo.Nest",
                                              "Infected with Demo.Worm"}));
  for (int i = 0; i < form().List1.Count(); ++i) EXPECT_TRUE(form().List1.Checked(i)) << i;

  const std::string nest = planted.Root() + "nest";
  EXPECT_EQ(MemoLinesWithoutTimes(form().Memo2.Lines()),
            (std::vector<std::string>{
                "T: Scanning, please wait...",
                "T: Infected file (Demo.Dropper) " + dropper,
                "T: Infected directory " + nest,
                "T: Infected file (Demo.Nest) " + nest + "\\inner.dll",
                "T: Infected file (Demo.Worm) " + wormPath,
                "T: 3 Dangerous files have been found on your computer.",
                "Click on \"Fix\" button to fix selected tasks.",
            }));
  EXPECT_EQ(shared.scanLog, form().Memo2.Lines());

  // The alerts keep their rows, and the running worm was ended.
  ASSERT_EQ(shared.scan.alerts.Size(), 4u);
  EXPECT_EQ(shared.scan.alerts.Items()[0].Row, 0);
  EXPECT_EQ(shared.scan.alerts.Items()[1].Row, 1);
  EXPECT_EQ(shared.scan.alerts.Items()[2].Row, -1);  // the file inside the folder
  EXPECT_EQ(shared.scan.alerts.Items()[3].Row, 2);
  EXPECT_TRUE(planted.HasEnded(worm));
  EXPECT_EQ(shared.scan.summary.Lines(),
            (std::vector<std::string>{
                InfectedSummary::LineFor(dropper, "Demo.Dropper", FileMd5Text(dropper), FileSize(dropper)),
                InfectedSummary::LineFor(wormPath, "Demo.Worm", FileMd5Text(wormPath), FileSize(wormPath))}));

  EXPECT_TRUE(form().Button1.Enabled());
  EXPECT_TRUE(form().Button2.Enabled());
  EXPECT_FALSE(form().Button3.Enabled());
  EXPECT_TRUE(form().Button6.Visible());
  EXPECT_EQ(form().sb1.PanelText(0), "Scan process finished.");
}

TEST_F(MainWindowScanTest, AnsweringNoScansNothing) {
  const std::vector<std::string> database = {"[Start]", "[Demo.Absent]:%%WinTemp%%\\nvwin\\absent.exe"};
  Open(&database);
  ui.answers = {IDNO};
  Click(form().Button1);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(form().Memo2.Lines().empty());
}

TEST_F(MainWindowScanTest, CleanScanLeavesOneRowAndOffersTheLogWhenAllowed) {
  const std::vector<std::string> database = {"[Start]", "[Demo.Absent]:%%WinTemp%%\\nvwin\\absent.exe"};
  Open(&database);
  shared.scan.sendLogOffer = true;
  ui.answers = {IDYES, IDOK, IDNO};
  Click(form().Button1);

  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[1].caption, "Information");
  EXPECT_EQ(ui.messages[1].text, "Your computer is clean from this kind of viruses!");
  EXPECT_EQ(ui.messages[2].caption, "Question");
  EXPECT_EQ(ui.messages[2].text, "Do you wish to send us your log file for analyze and statistics?");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Your computer is clean..."}));
  EXPECT_FALSE(form().List1.Checked(0));
  EXPECT_EQ(MemoLinesWithoutTimes(form().Memo2.Lines()),
            (std::vector<std::string>{"T: Scanning, please wait...", "T: Your computer is clean!"}));
  EXPECT_FALSE(form().Button2.Enabled());
}

TEST_F(MainWindowScanTest, MissingDatabaseIsAnErrorNotAClean) {
  Open(nullptr);  // no files.dat: creation shows its error, the stream stays empty
  ASSERT_FALSE(shared.databaseLoaded);
  ui.messages.clear();
  ui.answers = {IDYES, IDOK};
  Click(form().Button1);

  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].caption, "Error");
  EXPECT_EQ(ui.messages[1].icon(), static_cast<UINT>(MB_ICONERROR));
  EXPECT_NE(ui.messages[1].text.find("missing or unreadable"), std::string::npos);
  EXPECT_NE(ui.messages[1].text.find("Nothing was scanned"), std::string::npos);
  EXPECT_TRUE(Rows().empty());
  for (const std::string& line : form().Memo2.Lines()) EXPECT_EQ(line.find("clean"), std::string::npos) << line;
  EXPECT_FALSE(form().Button2.Enabled());
  EXPECT_TRUE(form().Button1.Enabled());
}

TEST_F(MainWindowScanTest, AbortButtonStopsTheScan) {
  std::vector<std::string> database = {"[Start]"};
  for (int i = 0; i < 400; ++i) database.push_back("[Demo.Many]:%%WinTemp%%\\nvwin\\many" + std::to_string(i) + ".exe");
  planted.Plant("many0.exe");
  Open(&database);
  ui.answers = {IDYES, IDOK};
  // Queued now, handled when the scan first processes messages: Abort is enabled by then.
  PostMessageA(form().Button3.hwnd(), BM_CLICK, 0, 0);
  Click(form().Button1);
  EXPECT_TRUE(shared.scan.abortRequested);
  EXPECT_TRUE(shared.scan.alerts.Empty());
  // Nothing was checked, so nothing is called clean: the box, the one row and the
  // log say how far the scan got.
  const std::string aborted = "Scan aborted! Database records checked: 0 of 400";
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].caption, "Information");
  EXPECT_EQ(ui.messages[1].text, aborted);
  EXPECT_EQ(Rows(), (std::vector<std::string>{aborted}));
  EXPECT_FALSE(form().List1.Checked(0));
  EXPECT_EQ(MemoLinesWithoutTimes(form().Memo2.Lines()),
            (std::vector<std::string>{"T: Scanning, please wait...", "T: " + aborted}));
  EXPECT_EQ(form().sb1.PanelText(0), "Scan process aborted.");
  EXPECT_TRUE(form().Button1.Enabled());
  EXPECT_FALSE(form().Button2.Enabled());
  EXPECT_FALSE(form().Button3.Enabled());
}

TEST_F(MainWindowScanTest, ResizingDuringTheScanNeitherRestartsItNorShiftsLineNumbers) {
  // Long enough that the window catches up with the scan several times while
  // it runs: the display is refreshed in batches, not per line.
  const int kRecords = 9000;
  std::vector<std::string> database = {"[Start]"};  // line 2; the header is line 1
  std::vector<int> hitLines;
  for (int i = 0; i < kRecords; ++i) {
    const std::string name = "rs" + std::to_string(i) + ".exe";
    if (i % 3000 == 1500) {
      planted.Plant(name);
      hitLines.push_back(3 + i);
    }
    database.push_back("[Demo.Resize]:%%WinTemp%%\\nvwin\\" + name);
  }
  Open(&database);
  ResizeOnEachLogLine resizer(form().hwnd(), form().Memo2.hwnd(), form().Button3.hwnd());
  ui.answers = {IDYES, IDOK, IDNO};
  Click(form().Button1);

  // The memo takes the lines of each catch-up at once: at least one catch-up
  // with a hit's line came while the scan was still going.
  ASSERT_GE(resizer.ResizesDuringScan(), 1);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[1].caption, "Alert");
  std::vector<int> alertLines;
  for (const TFileList& alert : shared.scan.alerts.Items()) alertLines.push_back(alert.DatabaseLine);
  EXPECT_EQ(alertLines, hitLines);
  EXPECT_EQ(windows->actions.Scanner().LastSummary().recordCount, kRecords) << "every record read once";
}

// Each alert as one line of every field, for comparing two scans.
std::vector<std::string> AlertFields(const AlertList& alerts) {
  std::vector<std::string> out;
  for (const TFileList& a : alerts.Items()) {
    out.push_back(std::string(AlertKindText(a)) + "|" + a.VirusName + "|" + a.Path + "|" + a.Md5 + "|" +
                  std::to_string(a.DatabaseLine) + "|" + std::to_string(a.Row));
  }
  return out;
}

// The machine state with a record of every kind, through the window: the rows,
// log, alerts and end box are those the engine reports to a recording sink.
TEST_F(MainWindowScanTest, EveryKindOfRecordGivesTheEnginesRowsAndLog) {
  PlantedMachine nvq("nvq");
  const EveryKindMachine every(nvq);

  // The engine alone first, ending nothing, so the window meets the same state.
  FolderOverrides overrides;
  FixedClockMachine machine(overrides);
  FileInventory inventory(CompareAsSystemIgnoringCase);
  ScanState state;
  MessageTexts texts;
  texts.AssignDefaults();
  RecordingSink sink;
  QuickScanOptions options;
  options.reportOnly = true;
  options.prepare = [&] {
    ProcessInventorySource processes(machine.Processes());
    BuildFileInventory(inventory, {&processes});
  };
  DatabaseStream database = DatabaseOf(every.lines);
  QuickScan(database, inventory, state, texts, machine, sink).Run(options);
  ASSERT_EQ(sink.rows.size(), 13u);

  Open(&every.lines);
  ui.answers = {IDYES, IDOK, IDNO};
  Click(form().Button1);

  EXPECT_EQ(Rows(), sink.rows);
  EXPECT_EQ(MemoLinesWithoutTimes(form().Memo2.Lines()), MemoLinesWithoutTimes(sink.log));
  EXPECT_EQ(AlertFields(shared.scan.alerts), AlertFields(state.alerts));
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[1].caption, sink.ended.boxTitle);
  EXPECT_EQ(ui.messages[1].text, sink.ended.boxText);
  for (DWORD pid : every.RunningThreats()) EXPECT_TRUE(nvq.HasEnded(pid)) << pid;
}

TEST_F(MainWindowScanTest, RangeRecordPastTheBoundIsSkippedAndTheScanGoesOn) {
  planted.Plant("after.exe");
  const std::vector<std::string> database = {"[Start]", "[Demo.Huge]:%%WinTemp%%\\nvwin\\x??0?2000000000?.exe",
                                             "[Demo.After]:%%WinTemp%%\\nvwin\\after.exe"};
  Open(&database);
  ui.answers = {IDYES, IDOK, IDNO};
  Click(form().Button1);

  const std::vector<std::string> memo = MemoLinesWithoutTimes(form().Memo2.Lines());
  EXPECT_NE(std::find(memo.begin(), memo.end(), "T: Record skipped, it names too many files. Database line: 3"),
            memo.end());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Infected with Demo.After"}));
  EXPECT_EQ(form().sb1.PanelText(0), "Scan process finished.");
}

// Posts a click on Abort when the first results row of the scan is added (the
// second row of the list, after "Scanning..."): the scan sees it at its next
// message pump.
struct AbortOnFirstHit {
  HWND abortButton = nullptr;
  int rowsAdded = 0;

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<AbortOnFirstHit*>(data);
    if (message == LVM_INSERTITEMA && ++self->rowsAdded == 2) PostMessageA(self->abortButton, BM_CLICK, 0, 0);
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
};

TEST_F(MainWindowScanTest, AbortIsHonouredInsideARangeRecord) {
  // One range of 100,000 names, at the bound: the first name is a hit, and so
  // is one near the end, which a scan that stops at Abort never reaches.
  planted.Plant("x0.exe");
  planted.Plant("x99990.exe");
  const std::vector<std::string> database = {"[Start]", "[Demo.Range]:%%WinTemp%%\\nvwin\\x??0?100000?.exe"};
  Open(&database);
  AbortOnFirstHit trigger;
  trigger.abortButton = form().Button3.hwnd();
  ASSERT_TRUE(SetWindowSubclass(form().List1.hwnd(), AbortOnFirstHit::Proc, 0x5ca4, reinterpret_cast<DWORD_PTR>(&trigger)));
  ui.answers = {IDYES, IDOK, IDNO};
  Click(form().Button1);
  RemoveWindowSubclass(form().List1.hwnd(), AbortOnFirstHit::Proc, 0x5ca4);

  EXPECT_TRUE(shared.scan.abortRequested);
  EXPECT_EQ(form().sb1.PanelText(0), "Scan process aborted.");
  ASSERT_EQ(shared.scan.alerts.Size(), 1u);
  EXPECT_EQ(shared.scan.alerts.Items()[0].Path, planted.Root() + "x0.exe");
}

// A database that names the system's svchost.exe: the row is there but
// unticked, and even ticked by hand the fix leaves the file and its processes.
TEST_F(MainWindowScanTest, SystemFileIsListedUntickedAndTheFixLeavesIt) {
  const std::string host = SystemFolder() + "\\svchost.exe";
  ASSERT_TRUE(FilePresent(host));
  const std::vector<DWORD> hosts = PlantedMachine::ProcessesRunning(host);
  ASSERT_FALSE(hosts.empty()) << "Wine runs a service host";
  const std::vector<std::string> database = {"[Start]", "[Bad.Running]:svchost.exe", "[System32Root]",
                                             "[Bad.Host]:svchost.exe"};
  Open(&database);
  ui.answers = {IDYES, IDOK, IDNO};
  Click(form().Button1);

  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_NE(Rows()[0].find(" (protected system file, not touched)"), std::string::npos) << Rows()[0];
  EXPECT_FALSE(form().List1.Checked(0));

  form().List1.SetChecked(0, true);
  ui.messages.clear();
  ui.answers = {IDYES, IDOK};
  Click(form().Button2);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "0 alerts have been cleaned!");
  EXPECT_TRUE(FilePresent(host));
  for (DWORD pid : hosts) EXPECT_TRUE(PlantedMachine::StillRunning(pid)) << pid;
}

// A threat under a folder on the file ignore list is not alerted and the log
// says so; "Add to ignore list" on a results row keeps the next scan from
// alerting it; deleting that entry in the Ignore list window brings it back.
TEST_F(MainWindowScanTest, IgnoreListsKeepThreatsOutOfTheResultsUntilTheirEntryIsDeleted) {
  const std::string kept = planted.Plant("kept\\tool.exe");
  planted.Plant("dropper.exe");
  IgnoreLists earlier;
  earlier.AddFileIgnoreEntry(FolderIgnoreEntry(planted.Root() + "kept"));
  ASSERT_TRUE(earlier.SaveFileIgnoreList(folder.Folder() + kFileIgnoreListName));
  const std::vector<std::string> database = {"[Start]", "[Demo.Kept]:%%WinTemp%%\\nvwin\\kept\\tool.exe",
                                             "[Demo.Dropper]:%%WinTemp%%\\nvwin\\dropper.exe"};
  Open(&database);
  auto scan = [&] {
    ui.answers = {IDYES, IDOK, IDNO};
    Click(form().Button1);  // "Quick scan"
  };
  scan();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Infected with Demo.Dropper"}));
  const auto log = MemoLinesWithoutTimes(form().Memo2.Lines());
  EXPECT_NE(std::find(log.begin(), log.end(), "T: On the ignore list, not reported: " + kept), log.end());

  form().List1.SetItemIndex(0);
  ASSERT_EQ(form().ScanMenu.items().size(), 3u);
  EXPECT_EQ(form().ScanMenu.items()[2]->Caption(), "Add to ignore list");
  EXPECT_EQ(form().ScanMenu.items()[2]->hint, "-1");
  form().ScanMenu.items()[2]->Click();
  IgnoreLists saved;
  ASSERT_TRUE(saved.LoadFileIgnoreList(folder.Folder() + kFileIgnoreListName));
  ASSERT_EQ(saved.FileIgnoreEntries().size(), 2u);
  EXPECT_EQ(saved.FileIgnoreEntries()[1].IgnoredPath, planted.Root() + "dropper.exe");
  EXPECT_EQ(saved.FileIgnoreEntries()[1].Text3, "Demo.Dropper");
  scan();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Your computer is clean..."}));

  TFormIG& ignoreWindow = windows->formIG;
  ignoreWindow.Show();
  ASSERT_EQ(ignoreWindow.List1.Count(), 2);
  ignoreWindow.List1.SetChecked(1, true);
  ui.answers = {IDYES, IDOK};
  ignoreWindow.DeleteCheckedFiles();
  ignoreWindow.Close();
  scan();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Infected with Demo.Dropper"}));
}

// "Scan with options": the main window's quick scan of the ticked rows' records
// only, with the folders the window points elsewhere.
TEST_F(MainWindowScanTest, ScanWithOptionsFindsOnlyTheTickedRowsFilesWhereTheyWerePointed) {
  planted.Plant("dropper.exe");
  const std::string moved = planted.Plant("docs\\mine.exe");
  const std::string plain = planted.Plant("plain.exe");
  const std::vector<std::string> database = {
      "[Start]",
      "[Demo.Temp]:%%WinTemp%%\\nvwin\\dropper.exe",
      "[Demo.Docs]:%%pf%%\\mine.exe",
      "[Demo.Plain]:" + plain,
  };
  Open(&database);
  Toptscan& options = windows->optscan;
  options.Show();
  options.List1.Select(3);   // %%PersonalFolder%%
  options.Edit1.SetText(planted.Root() + "docs");
  Click(options.xpButton4);
  options.List1.SetChecked(0, false);   // %%WinTemp%%

  ui.answers = {IDYES, IDOK, IDNO};   // No to the offer of the full scan
  Click(options.xpButton1);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].caption, "Question") << "the quick scan's own question";
  EXPECT_EQ(form().Note1.PageIndex(), TForm1::kScanPage);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Infected with Demo.Docs", "Infected with Demo.Plain"}));
  ASSERT_EQ(shared.scan.alerts.Size(), 2u);
  EXPECT_EQ(shared.scan.alerts.Items()[0].Path, moved);

  // While the main window is busy the button starts nothing.
  ui.messages.clear();
  form().Button1.SetEnabled(false);
  Click(options.xpButton1);
  EXPECT_TRUE(ui.messages.empty());
  form().Button1.SetEnabled(true);

  Click(options.xpButton2);   // "Select all"
  ui.answers = {IDYES, IDOK, IDNO};
  Click(options.xpButton1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Infected with Demo.Temp", "Infected with Demo.Docs",
                                              "Infected with Demo.Plain"}));
  // The main window's own Quick scan still covers every row.
  Click(options.xpButton3);   // "De-select"
  ui.answers = {IDYES, IDOK, IDNO};
  Click(form().Button1);
  EXPECT_EQ(Rows().size(), 3u);
}

}  // namespace
}  // namespace norvane::testing
