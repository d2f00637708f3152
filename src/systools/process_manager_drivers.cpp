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

void TfrmMain::ScanKeyboardFilterDriver() { ReloadList(SystemToolList::KeyboardFilters); }

void TfrmMain::ShowKeyboardFilters() {
  ListView3.Clear();
  for (const KeyboardFilter& filter : provider_.Lists().keyboardFilters)
    ListView3.AddSubItem(AddRowWithoutImage(ListView3, filter.name), filter.driverPath);
  // This row has no entry behind it. Handlers therefore turn a row into an index through
  // EntryIndexOfRow, with the size of the provider's list, rather than using the row number
  // directly.
  if (ListView3.RowCount() == 0) AddRowWithoutImage(ListView3, kNoKeyboardFilterText);
}

void TfrmMain::DelKBf() {
  const int row = ListView3.SelectedIndex();
  const std::optional<std::size_t> index = EntryIndexOfRow(ListView3, row, provider_.Lists().keyboardFilters.size());
  if (!index) return;
  // Copied, because the question box runs its own message loop, and the provider's list may be
  // refilled before the name is used.
  const std::string caption = provider_.Lists().keyboardFilters[*index].name;
  // The provider reads the filters again after a removal; the list follows.
  provider_.RemoveKeyboardFilter(*index, [&] {
    // "No" is the default button, so pressing Enter without reading removes nothing.
    return interaction().Message(ListView3.hwnd(), "Disable [" + caption + "] ?", "This action can not be undone!",
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  });
}

void TfrmMain::ShowIniLines(SystemToolList which) {
  const bool system = which == SystemToolList::SystemIni;
  ui::ListView& list = system ? ListView4 : ListView5;
  // Setting the boxes below can look like a click by the user. IniCheckChanged returns while this
  // flag is set, so filling the list does not rewrite the file.
  filling_ = true;
  list.Clear();
  list.SetCheckBoxes(true);
  for (const IniStartupLine& line : system ? provider_.Lists().systemIni : provider_.Lists().winIni)
    list.SetChecked(AddRowWithoutImage(list, line.line), line.active);
  if (list.RowCount() == 0) {
    // Takes the box away from the placeholder row; IniCheckChanged also reads this state and
    // ignores such a list. The next fill switches the boxes on again.
    list.SetCheckBoxes(false);
    AddRowWithoutImage(list, kNoIniLineText);
  }
  filling_ = false;
}

void TfrmMain::ScanSystemINI(const std::string& file) {
  // Any name that is not exactly kSystemIni, letter case included, is taken as "Win.ini".
  ReloadList(file == kSystemIni ? SystemToolList::SystemIni : SystemToolList::WinIni);
}

void TfrmMain::IniCheckChanged(SystemToolList which, int row) {
  ui::ListView& list = which == SystemToolList::SystemIni ? ListView4 : ListView5;
  if (filling_ || !list.CheckBoxes()) return;
  const std::vector<IniStartupLine>& lines =
      which == SystemToolList::SystemIni ? provider_.Lists().systemIni : provider_.Lists().winIni;
  const std::optional<std::size_t> index = EntryIndexOfRow(list, row, lines.size());
  // ToggledIniLine serves as a test here, and its text is not used. A cleared box on "run=a.exe"
  // gives ";run=a.exe", so the change goes on; a set box on the same line gives nothing, so a
  // click that left the box as it was ends here.
  if (!index || !ToggledIniLine(lines[*index].line, list.Checked(row))) return;
  list.Select(row);
  // Set for as long as the provider works on the file. Both the normal way out and the handler
  // clear it, the handler before it reports, so the error is shown with the flag already down.
  iniChangeRunning_ = true;
  try {
    provider_.SetIniLineActive(which, *index, list.Checked(row));
  } catch (const std::exception& e) {
    iniChangeRunning_ = false;
    ReportListError(which, e.what());
    return;
  }
  iniChangeRunning_ = false;
}

void TfrmMain::ListView4MouseUp(int row) { IniCheckChanged(SystemToolList::SystemIni, row); }
void TfrmMain::ListView5MouseUp(int row) { IniCheckChanged(SystemToolList::WinIni, row); }

}  // namespace norvane
