// The Runtime & Process Manager's third page: keyboard filter drivers and the
// startup lines of "System.ini" and "Win.ini".
#include "systools/ini_entries.h"
#include "systools/keyboard_filters.h"
#include "systools/process_manager_window.h"
#include "systools/service_views.h"

namespace norvane {
namespace {

constexpr UINT kRefillIniMessage = WM_APP + 1;

}  // namespace

void TfrmMain::ScanKeyboardFilterDriver() {
  ListView3.Clear();
  provider_.Reload(SystemToolList::KeyboardFilters);
  for (const KeyboardFilter& filter : provider_.Edit().keyboardFilters)
    ListView3.AddSubItem(AddRowWithoutImage(ListView3, filter.name), filter.driverPath);
  if (ListView3.RowCount() == 0) AddRowWithoutImage(ListView3, "No Keyboard Filter driver found!");
}

void TfrmMain::DelKBf() {
  const int row = ListView3.SelectedIndex();
  if (row < 0 || ListView3.SubItemCount(row) == 0) return;
  const std::string caption = ListView3.RowCaption(row);
  const std::string driver = ListView3.SubItem(row, 0);
  const bool removed = RemoveKeyboardFilter(caption, driver, [&] {
    return interaction().Message(ListView3.hwnd(), "Disable [" + caption + "] ?", "This action can not be undone!",
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  });
  if (removed) ScanKeyboardFilterDriver();
}

void TfrmMain::ShowIniLines(ui::ListView& list, const std::vector<IniStartupLine>& lines) {
  filling_ = true;
  list.SetCheckBoxes(true);
  for (const IniStartupLine& line : lines) list.SetChecked(AddRowWithoutImage(list, line.line), line.active);
  if (list.RowCount() == 0) {
    list.SetCheckBoxes(false);
    AddRowWithoutImage(list, "No additional driver found!");
  }
  filling_ = false;
}

void TfrmMain::ScanSystemINI(const std::string& file) {
  const std::optional<std::string> path = WindowsIniPath(file);
  if (!path) {
    interaction().Message(hwnd(), kNoWindowsFolderText, "Scan INI files...", MB_OK | MB_ICONWARNING);
    return;
  }
  const bool system = file == kSystemIni;
  ui::ListView& list = system ? ListView4 : ListView5;
  std::vector<IniStartupLine>& lines = system ? provider_.Edit().systemIni : provider_.Edit().winIni;
  list.Clear();
  // An unreadable file leaves the list empty.
  provider_.Reload(system ? SystemToolList::SystemIni : SystemToolList::WinIni);
  ShowIniLines(list, lines);
}

void TfrmMain::ChangeLine(const std::string& file, const std::string& oldLine, const std::string& newLine) {
  const std::optional<std::string> path = WindowsIniPath(file);
  if (!path) {
    interaction().Message(hwnd(), "Error get Windows Dir!", "Scan INI files...", MB_OK | MB_ICONWARNING);
    return;
  }
  ChangeIniLine(*path, oldLine, newLine);
}

void TfrmMain::IniCheckChanged(ui::ListView& list, const std::string& file, int row) {
  if (filling_ || row < 0 || row >= list.RowCount() || !list.CheckBoxes()) return;
  const std::string line = list.RowCaption(row);
  const std::optional<std::string> toggled = ToggledIniLine(line, list.Checked(row));
  if (!toggled) return;
  list.Select(row);
  ChangeLine(file, line, *toggled);
  // Refilled once the list view is done with this change.
  PostMessageA(hwnd(), kRefillIniMessage, &list == &ListView4 ? 0 : 1, 0);
}

void TfrmMain::ListView4MouseUp(int row) { IniCheckChanged(ListView4, kSystemIni, row); }
void TfrmMain::ListView5MouseUp(int row) { IniCheckChanged(ListView5, kWinIni, row); }

}  // namespace norvane
