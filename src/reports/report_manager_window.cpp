/*
 * Shows the report rows in a list with check boxes and carries out the deletions, terminations and
 * registry clean-ups chosen there. rows_ and List1 run in parallel, index for index: ShowRows
 * fills the list from rows_, and RemoveRow shortens both. Building rows and deleting files handle
 * window messages on the way, so busy_ keeps a nested click from changing the rows under a running
 * loop. Actions that remove rows go through RunAction, which holds that flag. Selection and ticks
 * decide which popup menu the list offers.
 */
#include "reports/report_manager_window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>

#include "base/path_text.h"
#include "ignore/ignore_match.h"
#include "platform/file_system.h"
#include "platform/program_folder.h"
#include "reports/live_report_machine.h"
#include "scan/process_snapshot.h"
#include "systools/startup_baseline.h"
#include "ui/message_pump.h"

namespace norvane {
namespace {

constexpr int kPanelHeight = 33;
constexpr COLORREF kTickedBackground = RGB(255, 255, 0);
constexpr COLORREF kPresentZeroInk = RGB(255, 0, 0);
constexpr COLORREF kMissingZeroInk = RGB(0, 0, 255);

// The boxes of the actions have no owner window.
constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONQUESTION;
constexpr UINT kErrorStyle = MB_OK | MB_ICONERROR;

// Used when no lists are linked; static, so the returned reference stays valid.
const SystemToolLists& NoLists() {
  static const SystemToolLists empty;
  return empty;
}

std::string CannotDeleteText(const std::string& path) { return "Cannot delete file " + path + "."; }

}  // namespace

ui::FormOptions TFormR::Options() {
  auto o = ui::MakeFormOptions("TFormR", "Report Manager", ui::Frame::Sizeable, 640, 420);
  o.maximizeBox = true;
  return o;
}

void TFormR::CreateControls() {
  const SIZE client = ClientSize();
  Panel1.Create(*this, "Panel1", {}, {0, 0, client.cx, kPanelHeight}, ui::ComponentKind::Panel);
  xpButton3.Create(Panel1, "xpButton3", "Save full report log", {4, 4, 150, 25});
  xpButton2.Create(Panel1, "xpButton2", "Delete selected", {160, 4, 120, 25});
  xpButton1.Create(Panel1, "xpButton1", "Refresh", {286, 4, 100, 25});
  xpButton3.onClick = [this] { xpButton3Click(); };
  xpButton2.onClick = [this] { xpButton2Click(); };
  xpButton1.onClick = [this] { xpButton1Click(); };

  ui::ListViewOptions options;
  options.checkBoxes = true;
  options.hotTrack = true;
  options.fullRowSelect = true;
  // The 19 pixels left free below are only a first value; FormResize measures sb1 and sets the
  // bounds again.
  List1.Create(*this, "List1", {0, kPanelHeight, client.cx, client.cy - kPanelHeight - 19}, options);
  List1.SetFont(boldFont_.handle());
  List1.AddColumn("ID", 90);
  List1.AddColumn("FileName", 330);
  List1.AddColumn("File Size", 70);
  List1.AddColumn("Key", 300);
  // Losing the selection is not passed on, so currentPath_ and the menu keep their last values.
  List1.onSelectItem = [this](int row, bool selected) {
    if (selected) List1SelectItem(row);
  };
  List1.onClick = [this] { List1Click(); };
  // A tick is a click on the list too: the list view swallows the button-up
  // while it tracks a drag, so the change itself is the event.
  List1.onCheckChanged = [this](int) { List1Click(); };
  List1.onOtherNotify = [this](NMHDR* header, LRESULT& result) { return OnListNotify(header, result); };

  sb1.CreateSimple(*this, "sb1");
  Timer1.Create(*this, "Timer1", 10);
  Timer1.onTimer = [this] { Timer1Timer(); };
  CreateMenus();
}

void TFormR::CreateMenus() {
  Pop1.Create(*this, ui::Menu::Type::Popup);
  Pop1.Add("Deletefiles1", "Delete files", [this] { xpButton2Click(); });
  Pop1.Add("Deleteonreboot1", "Delete on reboot", [this] { DeleteOnRebootClick(); });
  Pop2.Create(*this, ui::Menu::Type::Popup);
  Pop2.Add("Terminateprocess1", "Terminate proceses", [this] { Terminateprocess1Click(); });
  Pop2.Add("Deleteprocess1", "Delete proceses", [this] { Deleteprocess1Click(); });
  Pop2.Add("Deleteonreboot2", "Delete on reboot", [this] { DeleteOnRebootClick(); });
  Pop3.Create(*this, ui::Menu::Type::Popup);
  Pop3.Add("MenuItem1", "Delete values", [this] { MenuItem1Click(); });
  Pop3.Add("MenuItem2", "Delete files", [this] { MenuItem2Click(); });
  Pop3.Add("MenuItem3", "Delete on reboot", [this] { DeleteOnRebootClick(); });
  Pop4.Create(*this, ui::Menu::Type::Popup);
  Pop4.Add("MenuItem4", "Terminate service", [this] { MenuItem4Click(); });
  Pop4.Add("MenuItem5", "Delete file", [this] { MenuItem5Click(); });
  Pop4.Add("MenuItem6", "Delete on reboot", [this] { DeleteOnRebootClick(); });
  // The general menu serves until a selection or a tick chooses another.
  List1.popupMenu = &Pop1;
}

ui::Menu& TFormR::MenuOf(ReportMenu menu) {
  switch (menu) {
    case ReportMenu::Processes: return Pop2;
    case ReportMenu::StartupValues: return Pop3;
    case ReportMenu::Services: return Pop4;
    case ReportMenu::General: break;
  }
  // Reached by General, and by a value the switch does not name.
  return Pop1;
}

void TFormR::FormShow() { xpButton1Click(); }

void TFormR::FormResize() {
  const SIZE client = ClientSize();
  RECT bar{};
  GetWindowRect(sb1.hwnd(), &bar);
  const int barHeight = bar.bottom - bar.top;
  Panel1.SetBounds({0, 0, client.cx, kPanelHeight});
  // The height must not go negative: a client height of 40 with a bar of 20 gives 40 - 33 - 20 =
  // -13, which becomes 0.
  List1.SetBounds({0, kPanelHeight, client.cx, std::max(0, static_cast<int>(client.cy) - kPanelHeight - barHeight)});
}

std::string TFormR::BaselineFile() const {
  // The file name is appended as it stands, so the folder must end with its backslash.
  return (links_.programFolder ? links_.programFolder() : ProgramFolder()) + kStartupBaselineFileName;
}

// Values that the ignore list protects stay in the registry; they come back in leftInPlace and are
// named in the log, one line each, when a log is linked.
void TFormR::RemoveValuesFor(const std::string& path) {
  std::vector<std::string> leftInPlace;
  RemoveAutostartValuesFor(BaselineFile(), path, links_.ignoredValues, &leftInPlace);
  if (links_.logLine)
    for (const std::string& value : leftInPlace) links_.logLine(kLeftOnIgnoreListText + value);
}

void TFormR::xpButton1Click() { DisplayFullLogFile(); }

void TFormR::DisplayFullLogFile() {
  // A refresh while an action or another refresh handles messages would pull
  // the rows from under it.
  if (busy_) return;
  busy_ = true;
  LiveReportRowMachine machine(BaselineFile(), links_.systemTools);
  // Built into a local first: messages are handled meanwhile, and the list may be drawn from the
  // old rows_, which must still match it.
  std::vector<ReportRow> rows = BuildReportRows(machine, links_.lists ? links_.lists() : NoLists());
  rows_ = std::move(rows);
  ShowRows();
  busy_ = false;
}

void TFormR::ShowRows() {
  List1.BeginUpdate();
  List1.Clear();
  for (const ReportRow& row : rows_) {
    // The kind fills the ID column; the sub-items must follow in the order of the columns made in
    // CreateControls.
    const int index = List1.AddRow(ReportRowKindText(row.kind));
    List1.AddSubItem(index, row.path);
    List1.AddSubItem(index, row.sizeText);
    List1.AddSubItem(index, row.key);
  }
  List1.EndUpdate();
}

// Later rows move up by one, so a loop that removes a row must look at the same index again. An
// index out of range, such as -1 for no selection, is ignored.
void TFormR::RemoveRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  List1.DeleteRow(row);
  rows_.erase(rows_.begin() + row);
}

// Returns -1 when nothing is ticked, which the actions take as the sign to use the selected row.
int TFormR::FirstTickedRow() const {
  for (int row = 0; row < List1.RowCount(); ++row)
    if (List1.Checked(row)) return row;
  return -1;
}

void TFormR::List1SelectItem(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  // Several actions on a single row work from this path instead of looking the row up again.
  currentPath_ = rows_[row].path;
  List1.popupMenu = &MenuOf(MenuForSelectedRow(rows_[row].kind));
}

void TFormR::List1Click() {
  std::vector<ReportRowKind> ticked;
  // Bounded by both counts, because the list and rows_ differ in length while ShowRows or
  // RemoveRow is at work.
  for (int row = 0; row < List1.RowCount() && row < static_cast<int>(rows_.size()); ++row)
    if (List1.Checked(row)) ticked.push_back(rows_[row].kind);
  List1.popupMenu = &MenuOf(MenuForTickedRows(ticked, ui::ProcessMessages));
}

// Colours the rows through the list view's custom draw. True means the notification is answered
// and result holds the reply; anything else is left to the default handling.
bool TFormR::OnListNotify(NMHDR* header, LRESULT& result) {
  if (header->code != NM_CUSTOMDRAW) return false;
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Asks for a notification per row; without this reply the item stage below would not come.
      result = CDRF_NOTIFYITEMDRAW;
      return true;
    case CDDS_ITEMPREPAINT: {
      const int row = static_cast<int>(draw->nmcd.dwItemSpec);
      result = CDRF_DODEFAULT;
      // A row without a counterpart in rows_ is drawn in the default colours.
      if (row < 0 || row >= static_cast<int>(rows_.size())) return true;
      if (List1.Checked(row)) {
        draw->clrTextBk = kTickedBackground;
        // Tells the list view that the drawing settings were changed, here and for the inks below.
        result = CDRF_NEWFONT;
      }
      // Ink and background are independent: a ticked row with red ink shows red on yellow.
      switch (RowInk(rows_[row])) {
        case ReportInk::Red: draw->clrText = kPresentZeroInk; result = CDRF_NEWFONT; break;
        case ReportInk::Blue: draw->clrText = kMissingZeroInk; result = CDRF_NEWFONT; break;
        case ReportInk::Default: break;
      }
      return true;
    }
  }
  return false;
}

bool TFormR::Ask(const std::string& question) {
  return interaction().Message(nullptr, question, "Question", kQuestionStyle) == IDYES;
}

void TFormR::ShowError(const std::string& text) { interaction().Message(nullptr, text, "Error", kErrorStyle); }

// Runs one action at a time; a request made while another runs is dropped, not queued. With
// errorBox false a failure ends the action without a box, and rows already removed stay removed.
void TFormR::RunAction(const std::function<void()>& action, bool errorBox) {
  if (busy_) return;
  busy_ = true;
  try {
    action();
  } catch (const std::exception&) {
    if (errorBox) ShowError("Error.");
  }
  busy_ = false;
  // Called after a failure too, since part of the work may be done. busy_ is already clear, so a
  // refresh started from here is not turned away.
  if (links_.afterChange) links_.afterChange();
}

// Tries once, then removes the autostart values if asked, then keeps trying. The values therefore
// go even when the file stays in the end. Returns whether the file is gone.
bool TFormR::DeleteStubbornly(const std::string& path, bool removeValues) {
  StubbornDelete stubborn(links_.stopServiceByPath, ui::ProcessMessages);
  stubborn.onWaiting = [this](bool waiting) {
    // Each wait counts from zero, and the timer runs only while waiting.
    if (waiting) waitSeconds_ = 0;
    Timer1.SetEnabled(waiting);
  };
  // Lets Timer1Timer read the elapsed seconds while KeepTrying handles messages.
  stubborn_ = &stubborn;
  stubborn.TryOnce(path);
  if (removeValues) RemoveValuesFor(path);
  const bool gone = stubborn.KeepTrying(path);
  stubborn_ = nullptr;
  return gone;
}

void TFormR::DeleteTickedFiles(bool removeValues) {
  // A row whose file went leaves the list and the next row takes its place;
  // a row whose file stays keeps its tick, and the walk goes past it, so each
  // file that resists is named once.
  for (int row = 0; row < static_cast<int>(rows_.size());) {
    if (!List1.Checked(row)) {
      ++row;
      continue;
    }
    const std::string path = rows_[row].path;
    // With A, B and C ticked and B resisting: A leaves row 0, B moves up to 0, is named and kept,
    // and the walk goes on to row 1, where C now stands.
    if (DeleteStubbornly(path, removeValues)) {
      RemoveRow(row);
    } else {
      ShowError(CannotDeleteText(path));
      ++row;
    }
  }
}

void TFormR::xpButton2Click() {
  // busy_ is tested before the question, so the user is not asked about something RunAction would
  // then drop.
  if (busy_ || !Ask("Do you want to delete selected items?")) return;
  // Here the autostart values go with the files; the "Delete files" and "Delete proceses" entries
  // that share DeleteTickedOrSelectedFiles leave them.
  RunAction([this] { DeleteTickedFiles(true); });
}

void TFormR::xpButton3Click() {
  if (links_.showLogOptimizer) links_.showLogOptimizer();
}

void TFormR::Terminateprocess1Click() {
  RunAction(
      [this] {
        // Ticks take precedence; the selected row counts only when nothing is ticked.
        if (FirstTickedRow() < 0) {
          const int selected = List1.SelectedIndex();
          if (selected < 0) return;
          // Only the file name is handed on, so the folder plays no part in the match.
          TerminateByFileName(FileNameOf(currentPath_));
          RemoveRow(selected);
          return;
        }
        // Searches from the top again after each removal, since the indexes have shifted. Each
        // pass takes out one ticked row, so the loop ends.
        for (int row = FirstTickedRow(); row >= 0; row = FirstTickedRow()) {
          TerminateByFileName(FileNameOf(rows_[row].path));
          RemoveRow(row);
        }
      },
      false);
}

// Serves the process menu and the startup menu, which differ only in the question. Ticked rows are
// walked as a group; otherwise the selected row is tried alone, and it leaves the list only when
// its file is gone.
void TFormR::DeleteTickedOrSelectedFiles(const std::string& question) {
  if (busy_ || !Ask(question)) return;
  RunAction([this] {
    if (FirstTickedRow() >= 0) return DeleteTickedFiles(false);
    const int selected = List1.SelectedIndex();
    if (selected < 0) return;
    const std::string path = rows_[selected].path;
    if (DeleteStubbornly(path, false)) RemoveRow(selected);
    else ShowError(CannotDeleteText(path));
  });
}

void TFormR::Deleteprocess1Click() { DeleteTickedOrSelectedFiles("Do you want to delete selected proceses?"); }
void TFormR::MenuItem2Click() { DeleteTickedOrSelectedFiles("Do you want to delete selected files?"); }

void TFormR::MenuItem1Click() {
  RunAction(
      [this] {
        if (FirstTickedRow() < 0) {
          const int selected = List1.SelectedIndex();
          if (selected < 0) return;
          // Only registry values are touched; the file itself stays on the disk.
          RemoveValuesFor(currentPath_);
          RemoveRow(selected);
          return;
        }
        for (int row = FirstTickedRow(); row >= 0; row = FirstTickedRow()) {
          RemoveValuesFor(rows_[row].path);
          RemoveRow(row);
        }
      },
      false);
}

void TFormR::MenuItem4Click() {
  if (List1.SelectedIndex() < 0) return;
  RunAction([this] {
    const std::string name = FileNameOf(currentPath_);
    TerminateByFileName(name);
    if (links_.stopServiceByPath) links_.stopServiceByPath(currentPath_);
    // Once more, for a process of that name that is running again or still running after the
    // service was stopped. The row stays in the list.
    TerminateByFileName(name);
  });
}

void TFormR::MenuItem5Click() {
  if (busy_ || List1.SelectedIndex() < 0 || !Ask("Do you want to delete selected file?")) return;
  RunAction([this] {
    // Read again after the question: the box has no owner window, so the selection can change
    // while it is open.
    const int selected = List1.SelectedIndex();
    const std::string path = currentPath_;
    if (DeleteStubbornly(path, true)) RemoveRow(selected);
    else ShowError(CannotDeleteText(path));
  });
}

void TFormR::DeleteOnRebootClick() {
  // The paths are gathered before the first call, because an error box handles messages and a
  // refresh could replace rows_ in the middle of the loop.
  std::vector<std::string> paths;
  for (int row = 0; row < static_cast<int>(rows_.size()); ++row)
    if (List1.Checked(row)) paths.push_back(rows_[row].path);
  if (paths.empty() && List1.SelectedIndex() >= 0) paths.push_back(rows_[List1.SelectedIndex()].path);
  // A null target with the delay flag asks Windows to delete the file at the next restart, so file
  // and row stay for now. One refusal does not stop the remaining paths.
  for (const std::string& path : paths) {
    // Needs the right to write the session manager's pending renames.
    if (!MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
      ShowError("Windows refused to delete " + path + " on the next restart.");
  }
}

void TFormR::Timer1Timer() {
  // Outside a delete there is nothing to read, and the last value stands.
  if (stubborn_) waitSeconds_ = stubborn_->Seconds();
}

}  // namespace norvane
