/*
 * Drives the report window without a user: each test prepares files, registry values and lists,
 * calls Create() to build the window and fill its rows, then calls the click handlers directly.
 * Results are read from the rows, the registry, the disk, the messages that ui_ recorded, and the
 * changes_ and log_ members fed by the window's callbacks. The preparation has to come before
 * Create(), since that is where the rows are filled. Rows are looked up by kind and path, because
 * their positions depend on what else runs on the machine.
 */
#include "reports/report_manager_window.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "base/path_text.h"
#include "file_holder.h"
#include "machine_state.h"
#include "sleeper_processes.h"
#include "systools/service_control.h"
#include "test_services.h"
#include "ui/scripted_interaction.h"

namespace norvane {

// Has to be in ReportRow's own namespace, outside the unnamed one below, for GoogleTest to find it
// by argument-dependent lookup. Failed row comparisons then print readable text.
void PrintTo(const ReportRow& row, std::ostream* out) {
  *out << ReportRowKindText(row.kind) << " [" << row.path << "] [" << row.sizeText << "] [" << row.key << "] "
       << (row.present ? "present" : "missing");
}

namespace {

using namespace testing;

// Keys used by the tests must stay below the key given to testKeys_, which covers what they write.
const std::string kTestRoot = "Software\\Norvane Tests\\Report Manager";
const std::string kRunKey = kTestRoot + "\\Run";
const std::string kOnceKey = kTestRoot + "\\RunOnce";
const std::string kPendingRenamesKey = "System\\CurrentControlSet\\Control\\Session Manager";
constexpr const char* kPendingRenamesValue = "PendingFileRenameOperations";

// The window on a baseline of two keys of our own under HKEY_CURRENT_USER, and
// on lists that each test fills: no real autostart place is touched.
class ReportManagerWindow : public ::testing::Test {
 protected:
  // Runs before the test body, so the baseline is in the folder that Create() passes as
  // programFolder by the time the window loads. Run stands before RunOnce, and the tests rely on
  // rows coming in that order.
  void SetUp() override {
    WriteFileText(folder_.Path() + "\\RegBase.rgk",
                  "2\r\n1\r\n" + kRunKey + "\r\nfirst\r\n1\r\n" + kOnceKey + "\r\nsecond\r\n");
  }

  // The links are set before the window is created and filled, because filling reads the lists and
  // the folder through them. The callbacks capture the fixture and see its members as they are at
  // the time of the call.
  TFormR& Create() {
    ReportManagerLinks links;
    // Without the written return type the lambda would return a copy of the lists instead of a
    // reference to the fixture's own.
    links.lists = [this]() -> const SystemToolLists& { return lists_; };
    links.programFolder = [this] { return folder_.Path() + "\\"; };
    links.stopServiceByPath = [this](const std::string& path) {
      // Zero still counts as success; a negative result is reported to the window as a failure.
      return StopServiceByPath(lists_.services, path) >= 0;
    };
    links.afterChange = [this] { ++changes_; };
    links.ignoredValues = &ignoredValues_;
    links.logLine = [this](const std::string& line) { log_.push_back(line); };
    form_ = std::make_unique<TFormR>(ui_);
    form_->SetLinks(links);
    form_->Create(TFormR::Options());
    form_->DisplayFullLogFile();
    return *form_;
  }

  // The first row of that kind whose path names the file, in any letter case.
  int RowOf(ReportRowKind kind, const std::string& path) const {
    const std::vector<ReportRow>& rows = form_->Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].kind == kind && EqualsIgnoringCase(rows[i].path, path)) return static_cast<int>(i);
    // No such row. Callers assert that the result is not negative before they index with it.
    return -1;
  }

  // What the list's custom draw answers for a row: text and background colour.
  std::pair<COLORREF, COLORREF> DrawnColours(int row) {
    // Builds by hand the notification a list view sends while painting, so colours can be checked
    // without drawing anything. SendMessageA returns after the handler has run, so the answer is
    // already in this local structure.
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = form_->List1.hwnd();
    draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(form_->List1.id());
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    // Both colours start at the default, so a handler that leaves them alone is told apart from
    // one that sets them.
    draw.clrText = CLR_DEFAULT;
    draw.clrTextBk = CLR_DEFAULT;
    SendMessageA(form_->hwnd(), WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
    return {draw.clrText, draw.clrTextBk};
  }

  // Leaves out messages with other captions, such as the question asked before deleting, so tests
  // can compare the exact list of errors.
  std::vector<std::string> ErrorTexts() const {
    std::vector<std::string> texts;
    for (const ui::ShownMessage& m : ui_.messages)
      if (m.caption == "Error") texts.push_back(m.text);
    return texts;
  }

  ScratchFolder folder_{"report_manager"};
  RegKeyGuard testKeys_{HKEY_CURRENT_USER, "Software\\Norvane Tests"};
  SystemToolLists lists_;
  ui::ScriptedInteraction ui_;
  std::unique_ptr<TFormR> form_;
  int changes_ = 0;
  std::vector<TRegIgnoreList> ignoredValues_;
  std::vector<std::string> log_;
};

// Uses one source for each kind of row it checks. Files made by AddFile without contents of their
// own are expected to be 16 bytes long, which is where the "16" sizes come from.
TEST_F(ReportManagerWindow, RowsComeInTheirOrderAndTheListShowsThem) {
  SleeperProcesses sleepers("report_procs");
  const std::string sleeper = sleepers.Start("nvrm_sleeper.exe");
  const std::string tool = folder_.AddFile("tool.exe");
  const std::string empty = folder_.AddFile("empty.exe", "");
  const std::string tray = folder_.AddFile("tray.exe");
  const std::string service = folder_.AddFile("svc.exe");
  const std::string driver = folder_.AddFile("spy.386");
  const std::string withArguments = "\"" + tool + "\" /min";
  // Named in the order the registry lists them (Wine sorts them by name).
  WriteRegString(HKEY_CURRENT_USER, kRunKey, "a with arguments", withArguments);
  WriteRegString(HKEY_CURRENT_USER, kRunKey, "b empty", empty);
  // A value that is not text: the expected list below has three rows for the four values written,
  // so this one must give none.
  WriteRegValue(HKEY_CURRENT_USER, kRunKey, "number", REG_DWORD, std::string(4, '\1'));
  WriteRegString(HKEY_CURRENT_USER, kOnceKey, "tool", tool);
  lists_.startupFolders = {{"tray.lnk", tray, "CU", ""}, {"nothing.lnk", "", "CU", ""}};
  // The service row is expected under the bare file path, without quotes and arguments, unlike a
  // Run value, whose row keeps the whole command line. The "Broken" entry has an error text where
  // the path would be and must give no row; the count of one below checks that.
  lists_.services = {{"Report Service", {"\"" + service + "\" -k group", "Running", "Manual", "NvNone"}, true},
                     {"Broken", {"Can not open service!"}, true}};
  lists_.systemIni = {{"device=" + driver, true}};
  TFormR& form = Create();

  const std::vector<ReportRow>& rows = form.Rows();
  // Kinds never go back to an earlier one.
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].kind, rows[i].kind) << i;
  const int proc = RowOf(ReportRowKind::Proc, sleeper);
  ASSERT_GE(proc, 0) << sleeper;
  EXPECT_EQ(rows[proc].sizeText, std::to_string(fs::file_size(sleeper)));

  const std::string runKey = "HKEY_CURRENT_USER\\" + kRunKey + "\\";
  std::vector<ReportRow> values;
  for (const ReportRow& row : rows)
    if (row.kind == ReportRowKind::RegStartup) values.push_back(row);
  // Size "0" has two causes, told apart by the last field: the command line with arguments names
  // no file (false), while the empty file exists (true). The comparison covers the order as well.
  const std::vector<ReportRow> expectedValues = {
      {ReportRowKind::RegStartup, withArguments, "0", runKey, false},
      {ReportRowKind::RegStartup, empty, "0", runKey, true},
      {ReportRowKind::RegStartup, tool, "16", "HKEY_CURRENT_USER\\" + kOnceKey + "\\", true},
  };
  EXPECT_EQ(values, expectedValues);

  for (const auto& [kind, path] : {std::pair{ReportRowKind::Startup, tray}, std::pair{ReportRowKind::Service, service},
                                   std::pair{ReportRowKind::SystemIni, driver}}) {
    const int row = RowOf(kind, path);
    ASSERT_GE(row, 0) << ReportRowKindText(kind);
    EXPECT_EQ(rows[row].sizeText, "16");
    EXPECT_EQ(rows[row].key, "");
  }
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const ReportRow& r) { return r.kind == ReportRowKind::Service; }),
            1);

  // Stops the test on a mismatch, because the loop uses the list's row numbers to index rows.
  ASSERT_EQ(form.List1.RowCount(), static_cast<int>(rows.size()));
  for (int row = 0; row < form.List1.RowCount(); ++row) {
    EXPECT_EQ(form.List1.RowCaption(row), ReportRowKindText(rows[row].kind));
    EXPECT_EQ(form.List1.SubItem(row, 0), rows[row].path);
    EXPECT_EQ(form.List1.SubItem(row, 1), rows[row].sizeText);
    EXPECT_EQ(form.List1.SubItem(row, 2), rows[row].key);
  }

  // Size "0": blue for a command line with arguments (no such file), red for
  // an empty file; a ticked row is drawn on yellow.
  const int argumentsRow = RowOf(ReportRowKind::RegStartup, withArguments);
  const int emptyRow = RowOf(ReportRowKind::RegStartup, empty);
  EXPECT_EQ(DrawnColours(argumentsRow).first, RGB(0, 0, 255));
  EXPECT_EQ(DrawnColours(emptyRow).first, RGB(255, 0, 0));
  EXPECT_EQ(DrawnColours(proc), std::make_pair(COLORREF(CLR_DEFAULT), COLORREF(CLR_DEFAULT)));
  // The same row is drawn before and after the tick, so the yellow background can come from
  // nothing else.
  form.List1.SetChecked(proc, true);
  EXPECT_EQ(DrawnColours(proc).second, RGB(255, 255, 0));
}

// Covers both ways to a menu: ticks, taken up by List1Click, and the selected row. Pop4 is reached
// by selecting a service; ticking a process and a service together gives Pop1.
TEST_F(ReportManagerWindow, TicksAndTheSelectedRowChooseTheMenu) {
  SleeperProcesses sleepers("report_menu");
  const std::string first = sleepers.Start("nvrm_menu_a.exe");
  const std::string second = sleepers.Start("nvrm_menu_b.exe");
  const std::string service = folder_.AddFile("svc.exe");
  const std::string value = folder_.AddFile("value.exe");
  WriteRegString(HKEY_CURRENT_USER, kRunKey, "value", value);
  lists_.services = {{"Report Service", {service, "Running", "Manual", "NvNone"}, true}};
  TFormR& form = Create();
  const int a = RowOf(ReportRowKind::Proc, first), b = RowOf(ReportRowKind::Proc, second);
  const int s = RowOf(ReportRowKind::Service, service), v = RowOf(ReportRowKind::RegStartup, value);
  ASSERT_TRUE(a >= 0 && b >= 0 && s >= 0 && v >= 0);
  EXPECT_EQ(form.ListMenu(), &form.Pop1);

  const struct {
    std::vector<int> ticked;
    ui::Menu* menu;
  } cases[] = {
      {{a, b}, &form.Pop2},
      {{a, s}, &form.Pop1},
      {{v}, &form.Pop3},
      {{a, v}, &form.Pop1},
      {{}, &form.Pop1},
  };
  for (const auto& c : cases) {
    // Sets the tick of each row, not just the listed ones, so nothing is left over from the case
    // before. The last case clears them all, which the selection checks below build on.
    for (int row = 0; row < form.List1.RowCount(); ++row)
      form.List1.SetChecked(row, std::find(c.ticked.begin(), c.ticked.end(), row) != c.ticked.end());
    form.List1Click();
    EXPECT_EQ(form.ListMenu(), c.menu) << c.ticked.size();
  }

  for (const auto& [row, menu] : {std::pair{s, &form.Pop4}, std::pair{v, &form.Pop3}, std::pair{a, &form.Pop2}}) {
    form.List1.Select(row);
    EXPECT_EQ(form.ListMenu(), menu) << row;
    EXPECT_EQ(form.CurrentPath(), form.Rows()[row].path);
  }
}

// Two values name the file, but the quoted one has a row of its own under its full command line.
// Ticking the plain row must remove both values, yet take just one row off the list, hence count -
// 1.
TEST_F(ReportManagerWindow, DeleteValuesRemovesEveryValueThatNamesTheRowsData) {
  const std::string evil = folder_.AddFile("evil.exe");
  WriteRegString(HKEY_CURRENT_USER, kRunKey, "plain", evil);
  WriteRegString(HKEY_CURRENT_USER, kOnceKey, "quoted", "\"" + evil + "\" /silent");
  WriteRegString(HKEY_CURRENT_USER, kOnceKey, "other", folder_.AddFile("other.exe"));
  TFormR& form = Create();
  const int row = RowOf(ReportRowKind::RegStartup, evil);
  ASSERT_GE(row, 0);
  // Taken as a number before the click, because the click changes the rows.
  const std::size_t count = form.Rows().size();
  form.List1.SetChecked(row, true);

  form.MenuItem1Click();

  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kRunKey, "plain"));
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kOnceKey, "quoted"));
  EXPECT_TRUE(ReadRegValue(HKEY_CURRENT_USER, kOnceKey, "other"));
  EXPECT_TRUE(fs::exists(evil));   // values only
  EXPECT_EQ(form.Rows().size(), count - 1);
  EXPECT_EQ(form.List1.RowCount(), static_cast<int>(count - 1));
  EXPECT_EQ(RowOf(ReportRowKind::RegStartup, evil), -1);
  // This command asks no question and reports no error, and removing two values counts as one
  // change.
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(changes_, 1);
}

// A value that the registry ignore list names stays when its row's values are
// deleted, and is logged; the other value naming the file goes.
TEST_F(ReportManagerWindow, DeleteValuesLeavesAValueOnTheRegistryIgnoreList) {
  const std::string evil = folder_.AddFile("evil.exe");
  WriteRegString(HKEY_CURRENT_USER, kRunKey, "plain", evil);
  WriteRegString(HKEY_CURRENT_USER, kOnceKey, "kept", evil);
  TRegIgnoreList entry;
  entry.RootKeyCode = 1;   // HKEY_CURRENT_USER
  // The path is given without its root, which RootKeyCode stands for; the log line spells the root
  // out.
  entry.KeyPath = kOnceKey;
  entry.ValueName = "kept";
  ignoredValues_.push_back(entry);
  TFormR& form = Create();
  const int row = RowOf(ReportRowKind::RegStartup, evil);
  ASSERT_GE(row, 0);
  form.List1.SetChecked(row, true);

  form.MenuItem1Click();

  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kRunKey, "plain"));
  EXPECT_TRUE(ReadRegValue(HKEY_CURRENT_USER, kOnceKey, "kept"));
  EXPECT_EQ(log_, (std::vector<std::string>{"On the registry ignore list, left in place: HKEY_CURRENT_USER\\" +
                                            kOnceKey + "\\kept"}));
}

// The held file is tried for four seconds on the clock and named once; the
// file after it is deleted, and its row goes.
TEST_F(ReportManagerWindow, AFileThatStaysIsNamedOnceAndTheOthersGo) {
  const std::string held = folder_.AddFile("held.dat");
  const std::string loose = folder_.AddFile("loose.dat");
  lists_.startupFolders = {{"held", held, "CU", ""}, {"loose", loose, "CU", ""}};
  TFormR& form = Create();
  const int heldRow = RowOf(ReportRowKind::Startup, held), looseRow = RowOf(ReportRowKind::Startup, loose);
  ASSERT_TRUE(heldRow >= 0 && looseRow >= 0);
  // Copied before the click, since the rows change; the error text must name the file as the row
  // spelled it.
  const std::string heldPath = form.Rows()[heldRow].path;
  form.List1.SetChecked(heldRow, true);
  form.List1.SetChecked(looseRow, true);
  FileHolder holder(held);
  ui_.answers = {IDYES};
  double secondsAtError = 0;
  // Reads the waiting time at the moment the error is shown, while the delete is still under way.
  ui_.whileShown = [&](const ui::ShownMessage& m) {
    if (m.caption == "Error") secondsAtError = form.WaitSeconds();
  };

  form.xpButton2Click();

  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_EQ(ui_.messages[0].text, "Do you want to delete selected items?");
  EXPECT_EQ(ui_.messages[0].owner, nullptr);
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Cannot delete file " + heldPath + "."});
  // Shows that the file stayed because the holder still had it, not because the holder had ended
  // early.
  EXPECT_TRUE(holder.Running());
  EXPECT_TRUE(fs::exists(held));
  EXPECT_FALSE(fs::exists(loose));
  EXPECT_EQ(RowOf(ReportRowKind::Startup, loose), -1);
  EXPECT_GE(RowOf(ReportRowKind::Startup, held), 0);
  // Timer1 showed the clock's seconds while the delete waited, and is off now.
  EXPECT_GT(secondsAtError, 3.0);
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_EQ(changes_, 1);

  // No is no: nothing is deleted.
  holder.Release();
  ui_.messages.clear();
  form.xpButton2Click();
  EXPECT_TRUE(fs::exists(held));
  EXPECT_EQ(ui_.messages.size(), 1u);
}

// A copy of the service helper beside the test program holds its own file
// open while it runs. Files of the program's folder are protected, so ending
// programs by name spares it: only stopping its service frees the file.
TEST_F(ReportManagerWindow, ServiceMenuStopsTheServiceAndItsFileGoes) {
  const std::string program = ProgramDirectory() + "\\nvrm_held_service.exe";
  ASSERT_TRUE(CopyFileA((ProgramDirectory() + "\\helper_service.exe").c_str(), program.c_str(), FALSE));
  // Deletes the copy even when an ASSERT_ leaves the test early. It is declared before the service
  // set, so it is destroyed after it, once the set has had its turn to clean up.
  struct RemovedAfter {
    std::string path;
    ~RemovedAfter() { DeleteFileA(path.c_str()); }
  } copy{program};
  TestServiceSet services;
  ASSERT_TRUE(services.Ready());
  const std::string name = "NorvaneReportHeld";
  services.Add(name, "Norvane Report Held Service", TestServiceSet::HelperCommand("nvrm_held_service.exe", "-holdself"));
  ASSERT_TRUE(StartServiceByName({}, name));
  // Read from the real service manager after the start, so the row comes from the service as it is
  // actually registered. Other services of the machine are listed too.
  ASSERT_TRUE(ListServices({}, SERVICE_WIN32, SERVICE_STATE_ALL, lists_.services));
  TFormR& form = Create();
  const int row = RowOf(ReportRowKind::Service, program);
  ASSERT_GE(row, 0);
  form.List1.Select(row);
  EXPECT_EQ(form.ListMenu(), &form.Pop4);
  // If this succeeded, the file would not be held and the rest of the test would prove nothing.
  ASSERT_FALSE(DeleteFileA(program.c_str()));   // held

  form.MenuItem4Click();
  EXPECT_EQ(services.State(name), static_cast<DWORD>(SERVICE_STOPPED));
  EXPECT_TRUE(fs::exists(program));
  EXPECT_EQ(changes_, 1);

  // Started again so that the file is held once more and MenuItem5 has to do the stopping itself.
  ASSERT_TRUE(StartServiceByName({}, name));
  ui_.answers = {IDYES};
  form.MenuItem5Click();
  // Index 0 is also the first message of the whole test, so stopping the service alone showed
  // none.
  EXPECT_EQ(ui_.messages.at(0).text, "Do you want to delete selected file?");
  EXPECT_FALSE(fs::exists(program));
  EXPECT_EQ(services.State(name), static_cast<DWORD>(SERVICE_STOPPED));
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
  EXPECT_EQ(RowOf(ReportRowKind::Service, program), -1);
  EXPECT_EQ(changes_, 2);
}

// Wine keeps the request where Windows does, and carries it out at the
// prefix's next start: the guard removes the value again.
TEST_F(ReportManagerWindow, DeleteOnRebootLandsInThePendingRenames) {
  RegValueGuard pending(HKEY_LOCAL_MACHINE, kPendingRenamesKey, kPendingRenamesValue);
  // Comes after the guard, which has to see the original value first. With the value gone,
  // whatever is read back later was put there by the click.
  DeleteRegValue(HKEY_LOCAL_MACHINE, kPendingRenamesKey, kPendingRenamesValue);
  const std::string file = folder_.AddFile("later.exe");
  lists_.startupFolders = {{"later", file, "CU", ""}};
  TFormR& form = Create();
  const int row = RowOf(ReportRowKind::Startup, file);
  ASSERT_GE(row, 0);
  form.List1.Select(row);

  form.DeleteOnRebootClick();

  const auto value = ReadRegValue(HKEY_LOCAL_MACHINE, kPendingRenamesKey, kPendingRenamesValue);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, static_cast<DWORD>(REG_MULTI_SZ));
  EXPECT_TRUE(ContainsIgnoringCase(value->data, "\\??\\" + file)) << value->data;
  // The file must still be there: the click records the request and deletes nothing yet.
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace norvane
