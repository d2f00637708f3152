/*
 * Builds the window and keeps its list views in step with the lists that the provider owns. Each
 * show asks the provider to read the lists again; the provider calls ListChanged, which picks the
 * Show method that redraws the affected view, so the reading code touches no view itself. User
 * actions go the same way round: a handler turns the selected row into an index, the provider
 * changes that entry, and the view follows from the callback. Outside the sorted service list row
 * i stands for entry i, so views and provider must add and drop rows in step.
 */
#include "systools/process_manager_window.h"

#include <commctrl.h>

#include <functional>

#include "systools/ini_entries.h"
#include "systools/service_views.h"
#include "ui/message_pump.h"

namespace norvane {
namespace {

// Posted by an ini check-box change: the list is refilled once the list view
// has finished the change it is notifying about. wParam 0 is "System.ini".
constexpr UINT kRefillIniMessage = WM_APP + 1;
// With the address of DiscardKeys this names the subclass, so SetWindowSubclass and
// RemoveWindowSubclass must pass the same value.
constexpr UINT_PTR kDiscardKeysId = 0x4E56;

// Keys reach none of the lists of this window: check boxes change by mouse only.
LRESULT CALLBACK DiscardKeys(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  // Returning without DefSubclassProc keeps the key from the list view, so the space bar cannot
  // toggle a check box and the arrow keys cannot move the selection. Alt combinations arrive as
  // WM_SYSKEYDOWN and still pass.
  if (message == WM_KEYDOWN || message == WM_CHAR) return 0;
  // A subclass has to be taken off before its window is gone. The message itself still goes on
  // below, as the list view needs it for its own cleanup.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, DiscardKeys, kDiscardKeysId);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// A negative height asks for the height of the characters instead of the line cell: -11 gives 11
// pixels, about 8 points at 96 dpi, and -19 about 14 points.
ui::UniqueFont MakeFont(int height, int weight) {
  return ui::UniqueFont(CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Verdana"));
}

// Only the service list asks for sorting. A sorted row no longer stands at its entry's index, so
// that list goes through ServiceIndexOfRow; sorting another list would break EntryIndexOfRow,
// which relies on position.
ui::ListViewOptions ReportView(bool checkBoxes, bool sorted = false) {
  ui::ListViewOptions o;
  o.checkBoxes = checkBoxes;
  o.gridLines = true;
  o.fullRowSelect = true;
  o.sortByCaption = sorted;
  return o;
}

}  // namespace

// The subscription starts before any control exists, so ListChanged has to cope with calls that
// come before the window is complete. provider_ is declared ahead of subscription_ and is
// therefore bound when Subscribe is called through it.
TfrmMain::TfrmMain(ui::Interaction& interaction, SystemToolListProvider& lists)
    : ui::Form(interaction),
      provider_(lists),
      subscription_(provider_.Subscribe(
          [this](SystemToolList list, ListChange change, std::size_t row) { ListChanged(list, change, row); })) {}

TfrmMain::~TfrmMain() = default;

ui::FormOptions TfrmMain::Options() {
  ui::FormOptions o;
  o.className = "TfrmMain";
  o.caption = "Runtime & Process Manager";
  o.frame = ui::Frame::FixedDialog;
  // The controls are placed by fixed coordinates that count on this size: the pages end at 4 + 408
  // = 412, the note fills 418 to 434, and the last 25 pixels are left for the status bar.
  o.clientWidth = 640;
  o.clientHeight = 459;
  return o;
}

// Fonts and glyphs come first because the pages use them. Image lists and key filters come last
// because they need the window handles of lists that the pages create.
void TfrmMain::CreateControls() {
  boldFont_ = MakeFont(-11, FW_BOLD);
  noteFont_ = MakeFont(-19, FW_BOLD);
  AddGlyphs();
  PageControl.Create(*this, "PageControl", {4, 4, 632, 408}, true);
  // The order of these calls sets the page indexes 0, 1 and 2 that PopupMenu1Popup and mnuInfClick
  // test.
  ui::Panel& startup = PageControl.AddPage("TabSheet1", "&Startup Programs");
  ui::Panel& services = PageControl.AddPage("TabSheet2", "Services &Manager");
  ui::Panel& drivers = PageControl.AddPage("TabSheet3", "&Keyboard Filter Drivers / Win.ini && System.ini (Special key)");
  CreateStartupPage(startup);
  CreateServicePage(services);
  CreateDriverPage(drivers);
  Label1.Create(*this, "Label1", "NOTE: Some changes will not take effect until the Computer is restarted.",
                {8, 418, 624, 16});
  Label1.SetFont(boldFont_.Get());
  // A single panel spans the full width; ChangeReg writes to it as panel 0.
  StatusBar1.Create(*this, "StatusBar1", {640});
  CreateMenus();
  // All six lists share one image list, so an icon index means the same picture in each, and
  // removing icons affects every list that refers to them.
  for (ui::ListView* list : {&ListView1, &ListView1_2, &ListView2, &ListView3, &ListView4, &ListView5})
    list->SetSmallImages(ImageList1.handle());
  // ListView2 is left out: it has no check boxes, and its rows can be selected by keyboard.
  for (ui::ListView* list : {&ListView1, &ListView1_2, &ListView3, &ListView4, &ListView5})
    SetWindowSubclass(list->hwnd(), DiscardKeys, kDiscardKeysId, 0);
}

void TfrmMain::AddGlyphs() {
  // Stock glyphs, in the index order the rows and menus refer to.
  const LPCSTR glyphs[kGlyphCount] = {IDI_APPLICATION, IDI_INFORMATION, IDI_ERROR, IDI_WINLOGO,
                                      IDI_QUESTION,    IDI_SHIELD,      IDI_WARNING};
  // The array must match the Glyph enum: index 0 is kDefaultIcon and index 6 kOtherVendorGlyph.
  // Program icons then start at 7, which is kGlyphCount, where ReleaseProgramIcons stops removing.
  for (LPCSTR id : glyphs) {
    HICON icon = LoadIconA(nullptr, id);
    // A glyph that cannot be loaded still takes its slot, with the application icon; leaving it
    // out would shift every later index by one. LoadIconA returns shared icons, so they are not
    // destroyed here.
    ImageList1.AddIcon(icon ? icon : LoadIconA(nullptr, IDI_APPLICATION));
  }
}

void TfrmMain::CreateStartupPage(ui::Panel& page) {
  Label2.Create(page, "Label2", "Registry:", {8, 6, 300, 16});
  Label2.SetFont(boldFont_.Get());
  ListView1.Create(page, "ListView1", {8, 22, 608, 176}, ReportView(true));
  Label3.Create(page, "Label3", "Startup Folder:", {8, 204, 300, 16});
  Label3.SetFont(boldFont_.Get());
  ListView1_2.Create(page, "ListView1_2", {8, 220, 608, 150}, ReportView(false));
  // Rows of both lists carry four texts for these three columns: name, command, code and a path,
  // the last of which has no column.
  for (ui::ListView* list : {&ListView1, &ListView1_2}) {
    list->AddColumn("Startup Item", 150);
    list->AddColumn("Command", 360);
    list->AddColumn("Location", 70);
  }
  // The handler returns at once while filling_ is set, so code that sets check marks itself must
  // set that flag first, as ShowStartupRegistry does.
  ListView1.onCheckChanged = [this](int row) { ListView1MouseUp(row); };
}

void TfrmMain::CreateServicePage(ui::Panel& page) {
  ListView2.Create(page, "ListView2", {8, 8, 608, 300}, ReportView(false, true));
  ListView2.AddColumn("Name", 160);
  ListView2.AddColumn("Path", 270);
  ListView2.AddColumn("Status", 70);
  ListView2.AddColumn("StartupType", 85);
  Label4.Create(page, "Label4", "NOTE:", {8, 314, 70, 24});
  Label4.SetFont(noteFont_.Get());
  Image1.Create(page, "Image1", {80, 312, 24, 24}, LoadIconA(nullptr, IDI_WARNING));
  Label5.Create(page, "Label5", "= Non-Microsoft Service", {112, 318, 250, 16});
  cmdServiceRestart.Create(page, "cmdServiceRestart", "Restart Service", {8, 344, 116, 25});
  cmdServiceStop.Create(page, "cmdServiceStop", "Stop Service", {130, 344, 116, 25});
  cmdServiceStart.Create(page, "cmdServiceStart", "Start Service", {252, 344, 116, 25});
  cmdServiceChangeStartupMode.Create(page, "cmdServiceChangeStartupMode", "Startup mode", {374, 344, 116, 25});
  cmdServiceRestart.onClick = [this] { cmdServiceRestartClick(); };
  cmdServiceStop.onClick = [this] { cmdServiceStopClick(); };
  cmdServiceStart.onClick = [this] { cmdServiceStartClick(); };
  cmdServiceChangeStartupMode.onClick = [this] { cmdServiceChangeStartupModeClick(); };
  // Both arguments are ignored; the handler asks the list for its selection. When a row is
  // deselected it gets -1 and passes false to ChangeCmdStatus.
  ListView2.onSelectItem = [this](int, bool) { ListView2SelectItem(); };
  ListView2.onDblClick = [this] { ListView2DblClick(); };
}

void TfrmMain::CreateDriverPage(ui::Panel& page) {
  Label6.Create(page, "Label6", "Keyboard Filter Driver:", {8, 4, 300, 16});
  Label6.SetFont(boldFont_.Get());
  ListView3.Create(page, "ListView3", {8, 20, 608, 96}, ReportView(false));
  ListView3.AddColumn("Name", 160);
  ListView3.AddColumn("Path", 420);
  Label7.Create(page, "Label7",
                "NOTE: Some Keyboard Filter Drivers is Parts of Spyware. In Standard Windows OS, there is no Keyboard "
                "Filter Driver. You should remove all Keyboard Filter Drivers in your Computer!",
                {8, 118, 608, 28});
  Label8.Create(page, "Label8", "System.ini:", {8, 150, 200, 16});
  Label8.SetFont(boldFont_.Get());
  Label9.Create(page, "Label9", "Win.ini:", {316, 150, 200, 16});
  Label9.SetFont(boldFont_.Get());
  ListView4.Create(page, "ListView4", {8, 166, 300, 170}, ReportView(true));
  ListView4.AddColumn("Item", 275);
  ListView5.Create(page, "ListView5", {316, 166, 300, 170}, ReportView(true));
  ListView5.AddColumn("Item", 275);
  Label10.Create(page, "Label10",
                 "NOTE: Some Drivers maybe Parts of SpyWare. You should disable all unknown Drivers in your Computer!",
                 {8, 340, 608, 28});
  ListView4.onCheckChanged = [this](int row) { ListView4MouseUp(row); };
  ListView5.onCheckChanged = [this](int row) { ListView5MouseUp(row); };
}

// One menu serves three lists, so its handlers work out the list meant from the page and the
// focus. PopupMenu2 belongs to no list: the startup mode button opens it at the mouse pointer.
void TfrmMain::CreateMenus() {
  PopupMenu1.Create(*this, ui::Menu::Type::Popup);
  mnuInf = &PopupMenu1.Add("mnuInf", "&Detail Information", [this] { mnuInfClick(); });
  PopupMenu1.AddSeparator();
  mnuDel = &PopupMenu1.Add("mnuDel", "&Remove from Startup List", [this] { mnuDelClick(); });
  PopupMenu1.onPopup = [this] { PopupMenu1Popup(); };
  ListView1.popupMenu = &PopupMenu1;
  ListView1_2.popupMenu = &PopupMenu1;
  ListView3.popupMenu = &PopupMenu1;

  PopupMenu2.Create(*this, ui::Menu::Type::Popup);
  mnuAutomatic = &PopupMenu2.Add("mnuAutomatic", "&Automatic", [this] { mnuServiceStartupTypeClick(kStartAutomatic); });
  mnuManual = &PopupMenu2.Add("mnuManual", "&Manual", [this] { mnuServiceStartupTypeClick(kStartManual); });
  mnuDisabled = &PopupMenu2.Add("mnuDisabled", "&Disabled", [this] { mnuServiceStartupTypeClick(kStartDisabled); });
}

// What the user sees is what the machine holds now, not what it held when the
// program started: a fix may have removed values since. Creation reads
// nothing: the lists are read at the first show, or earlier by whoever needs
// them first (the scan's inventory, the Report Manager), since reading the
// services with their version resources would cost the start-up most of its
// time. What the provider reads while the window is hidden is shown here too.
void TfrmMain::FormShow() { ReloadLists(); }

void TfrmMain::ReloadLists() {
  // Each list is read on its own: an unreadable place shows its error and the
  // other lists are still filled. A service listing that fails says so in its
  // list instead.
  provider_.Reload(
      [this](SystemToolList list, const std::string& error) {
        if (list != SystemToolList::Services) ReportListError(list, error);
      },
      ui::ProcessMessages);
}

// Reading a single list throws on failure, where ReloadLists gets its errors through a callback.
// Catching here lets LoadStartupPrograms go on to the folders after the registry has failed.
void TfrmMain::ReloadList(SystemToolList list) {
  try {
    provider_.Reload(list);
  } catch (const std::exception& e) {
    ReportListError(list, e.what());
  }
}

void TfrmMain::ReportListError(SystemToolList list, const std::string& error) {
  const bool ini = list == SystemToolList::SystemIni || list == SystemToolList::WinIni;
  // The error is recognised by its exact text, and only for the two ini lists; any other error
  // takes the general route.
  if (ini && error == kNoWindowsFolderText)
    interaction().Message(hwnd(), kNoWindowsFolderText, "Scan INI files...", MB_OK | MB_ICONWARNING);
  else
    ReportError(error);
}

void TfrmMain::ListChanged(SystemToolList list, ListChange change, std::size_t row) {
  // A change that arrives too early is dropped, not queued. FormShow reads everything again, so
  // the views are filled then.
  if (!IsComplete()) return;   // shown once the window has its lists
  switch (list) {
    case SystemToolList::StartupRegistry:
    case SystemToolList::StartupFolders:
      // Both lists are redrawn though only one was read, since they share the program icons. If
      // three registry rows hold icons 7 to 9 and two folder rows 10 and 11, the release drops all
      // five, and folder rows left alone would point at missing or wrong pictures.
      if (change == ListChange::Reloaded) {
        // Icons read for earlier rows of either list go before the refill.
        ReleaseProgramIcons();
        ShowStartupRegistry();
        ShowStartupFolders();
      } else if (change == ListChange::RowChanged && list == SystemToolList::StartupRegistry) {
        ShowStartupRegistryRow(row);
      } else if (change == ListChange::RowRemoved) {
        ui::ListView& view = list == SystemToolList::StartupRegistry ? ListView1 : ListView1_2;
        // Deleting just this row keeps positions matched: once entry 2 is gone, entry 3 becomes
        // entry 2 in both places. A row the view does not have is ignored.
        if (static_cast<int>(row) < view.RowCount()) view.DeleteRow(static_cast<int>(row));
      }
      break;
    case SystemToolList::Services:
      // A single service is redrawn by its provider index, not by its position in the sorted view.
      if (change == ListChange::Reloaded)
        ShowServices();
      else
        ShowServiceRow(row);
      break;
    case SystemToolList::KeyboardFilters:
      ShowKeyboardFilters();
      break;
    case SystemToolList::SystemIni:
    case SystemToolList::WinIni:
      // The list view may still be notifying about the change that led here.
      if (iniChangeRunning_)
        PostMessageA(hwnd(), kRefillIniMessage, list == SystemToolList::SystemIni ? 0 : 1, 0);
      else
        ShowIniLines(list);
      break;
  }
}

LRESULT TfrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kEndProgramMessage) {
    // Ends the message loop of the thread, and so the program, not just this window.
    PostQuitMessage(0);
    return 0;
  }
  // Posted by ListChanged, so it is handled after the list view's notification has returned and
  // the rows can be cleared. The focus then goes back to the list that was clicked.
  if (message == kRefillIniMessage) {
    ShowIniLines(wParam == 0 ? SystemToolList::SystemIni : SystemToolList::WinIni);
    (wParam == 0 ? ListView4 : ListView5).Focus();
    return 0;
  }
  return ui::Form::HandleMessage(message, wParam, lParam);
}

void TfrmMain::PopupMenu1Popup() {
  bool enabled = false;
  switch (PageControl.PageIndex()) {
    case 0:
      // On this page any focus other than ListView1 counts as the folder list. A selected
      // placeholder row enables the items too, but the handlers look the entry up again and then
      // do nothing.
      enabled = GetFocus() == ListView1.hwnd() ? ListView1.SelectedIndex() >= 0 : ListView1_2.SelectedIndex() >= 0;
      break;
    case 2:
      // With no filters the placeholder is row 0 of 0 entries; 0 >= 0 gives no index, and the
      // items stay disabled.
      enabled = EntryIndexOfRow(ListView3, ListView3.SelectedIndex(), provider_.Lists().keyboardFilters.size())
                    .has_value();
      break;
    default:
      return;   // the menu is not attached there
  }
  mnuInf->SetEnabled(enabled);
  mnuDel->SetEnabled(enabled);
}

void TfrmMain::mnuInfClick() {
  const SystemToolLists& lists = provider_.Lists();
  if (PageControl.PageIndex() == 0) {
    if (GetFocus() == ListView1.hwnd()) {
      if (const auto index = EntryIndexOfRow(ListView1, ListView1.SelectedIndex(), lists.startupRegistry.size()))
        ShowProperties(lists.startupRegistry[*index].programPath);
    } else if (const auto index =
                   EntryIndexOfRow(ListView1_2, ListView1_2.SelectedIndex(), lists.startupFolders.size())) {
      // The sheet is for the command, which also supplies the row's icon, and not for filePath.
      ShowProperties(lists.startupFolders[*index].command);
    }
  } else if (PageControl.PageIndex() == 2) {
    if (const auto index = EntryIndexOfRow(ListView3, ListView3.SelectedIndex(), lists.keyboardFilters.size()))
      ShowProperties(lists.keyboardFilters[*index].driverPath);
  }
}

void TfrmMain::ShowProperties(const std::string& path) {
  // An entry without a path opens no sheet.
  if (path.empty()) return;
  interaction().Launch(hwnd(), ui::ShellLaunch{"properties", path, {}, {}, SW_SHOWNORMAL});
}

void TfrmMain::mnuDelClick() {
  // Read before the question is asked, because the message box takes the focus while it is open.
  const HWND focus = GetFocus();
  const auto confirm = [this](const std::string& caption) {
    // No is the default button, so pressing Enter by habit removes nothing.
    return interaction().Message(hwnd(), "Remove [" + caption + "] from this list?", "This action can not be undone!",
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  };
  const SystemToolLists& lists = provider_.Lists();
  if (focus == ListView1.hwnd()) {
    const int row = ListView1.SelectedIndex();
    const auto index = EntryIndexOfRow(ListView1, row, lists.startupRegistry.size());
    // ChangeReg takes the row, not the index, and looks the entry up again itself. The view loses
    // its row through ListChanged.
    if (index && confirm(lists.startupRegistry[*index].name)) ChangeReg(row, true);   // the row goes either way
  } else if (focus == ListView1_2.hwnd()) {
    const auto index = EntryIndexOfRow(ListView1_2, ListView1_2.SelectedIndex(), lists.startupFolders.size());
    // The entry in the Startup folder goes, not the program it points to.
    if (index && confirm(lists.startupFolders[*index].name)) provider_.RemoveStartupFolderEntry(*index);
  } else if (focus == ListView3.hwnd()) {
    DelKBf();
  }
}

}  // namespace norvane
