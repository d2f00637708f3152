/*
 * Shows the special folders in a list, lets the user replace them and starts a scan limited to the
 * ticked rows. BuildScnDirList fills the list in ScanFolderRows order, so a list position is also
 * the row number that SetScanFolderOverride and ScanFolderRowSet expect. Selecting a row copies
 * its folder to Edit1 and remembers the position in selectedRow_; xpButton4Click then writes the
 * edited text back to the override and the list. Sorting or filtering the list would break this
 * match of positions.
 */
#include "locations/scan_options_window.h"

#include <exception>

#include "locations/folder_resolver.h"
#include "platform/file_system.h"

namespace norvane {

Toptscan::Toptscan(ui::Interaction& interaction, FolderOverrides& overrides)
    : ui::Form(interaction), overrides_(overrides) {}

// Wide enough for the main menu to stay on one line.
ui::FormOptions Toptscan::Options() {
  return ui::MakeFormOptions("Toptscan", "Scan with Options", ui::Frame::FixedDialog, 720, 360);
}

void Toptscan::CreateControls() {
  Label1.Create(*this, "Label1", "Scan folders:", {8, 8, 200, 16});
  ui::ListViewOptions list;
  list.checkBoxes = true;
  list.fullRowSelect = true;
  List1.Create(*this, "List1", {8, 26, 704, 252}, list);
  List1.AddColumn("System", 230);
  List1.AddColumn("Folders", 450);
  List1.onSelectItem = [this](int row, bool selected) { List1SelectItem(row, selected); };

  xpButton1.Create(*this, "xpButton1", "Scan with options", {8, 323, 150, 27});
  xpButton1.onClick = [this] { xpButton1Click(); };
  xpButton2.Create(*this, "xpButton2", "Select all", {166, 323, 110, 27});
  xpButton2.onClick = [this] { xpButton2Click(); };
  xpButton3.Create(*this, "xpButton3", "De-select", {284, 323, 110, 27});
  xpButton3.onClick = [this] { xpButton3Click(); };
  // Edit1 ends at 8 + 598 = 606 and xpButton4 runs from 614 to 712, the right edge of the list, so
  // these bounds have to change together.
  Edit1.Create(*this, "Edit1", "", {8, 288, 598, 22});
  xpButton4.Create(*this, "xpButton4", "Modify", {614, 286, 98, 27});
  xpButton4.onClick = [this] { xpButton4Click(); };

  // The menu repeats the main window's commands but none of them does anything
  // here; its texts are the main window's, so the language files leave it alone.
  MainMenu1.Create(*this, ui::Menu::Type::Bar);
  const auto noTranslation = [](ui::MenuItem& item) { item.hint = ui::kNoTranslationHint; };
  ui::Menu& scan = MainMenu1.AddSubmenu("Scan1", "Scan");
  // AddSubmenu gives back the submenu, not the item that opens it, so the item is fetched as the
  // last one of the bar. This must come before anything else is added to the bar.
  noTranslation(*MainMenu1.items().back());
  noTranslation(scan.Add("Scanforviruses1", "Scan for viruses"));
  noTranslation(scan.Add("Scanwithoptions1", "Scan with options"));
  noTranslation(MainMenu1.Add("Update1", "Update"));
  noTranslation(MainMenu1.Add("ProcessManager1", "Process Manager"));
  noTranslation(MainMenu1.Add("Servicesmanager1", "Services manager"));
  noTranslation(MainMenu1.Add("Fullreportlog1", "Full report log"));
  ui::Menu& reports = MainMenu1.AddSubmenu("Reports1", "Reports");
  noTranslation(*MainMenu1.items().back());
  noTranslation(reports.Add("Reportbug1", "Report bug"));
  noTranslation(reports.Add("Reportvirus1", "Report virus"));
  noTranslation(MainMenu1.Add("Quarantine1", "Quarantine"));
  noTranslation(MainMenu1.Add("About1", "About"));
  noTranslation(MainMenu1.Add("Close1", "Close"));
  SetMainMenu(MainMenu1);
}

// Needs List1 and its columns, so CreateControls must have run.
void Toptscan::FormCreate() { BuildScnDirList(); }

void Toptscan::BuildScnDirList() {
  overrides_.ClearFolderOverrides();
  List1.BeginUpdate();
  List1.Clear();
  // Made after the overrides are cleared and dropped at the end, so each rebuild shows the
  // system's present folders.
  FolderResolver folders(overrides_);
  for (const ScanFolderRow& row : ScanFolderRows()) {
    const int added = List1.AddRow(row.placeholder);
    std::string folder;
    try {
      folder = folders.ResolveFolder(row.kind);
    } catch (const std::exception&) {
      // A registry value of the wrong type: the row shows no folder, as a
      // lookup that fails does, and the other rows are still listed.
    }
    List1.AddSubItem(added, folder);
  }
  TickAll(true);
  List1.EndUpdate();
  // Modify does nothing after a rebuild until a row is selected again.
  selectedRow_ = -1;
}

void Toptscan::List1SelectItem(int row, bool selected) {
  // Deselection is ignored, so the last row stays the target of Modify when the list loses its
  // selection.
  if (!selected || row < 0) return;
  // Sub-item 0 is the "Folders" column; the placeholder is the row's own text.
  Edit1.SetText(List1.SubItem(row, 0));
  selectedRow_ = row;
}

void Toptscan::xpButton4Click() {
  const std::string folder = Edit1.Text();
  // Without a selected row, or with text that names no existing folder, the click changes nothing
  // and shows no message. Empty text is refused too, so an override cannot be removed this way.
  if (selectedRow_ < 0 || selectedRow_ >= List1.RowCount() || !FolderExists(folder)) return;
  SetScanFolderOverride(overrides_, selectedRow_, folder);
  List1.SetSubItem(selectedRow_, 0, folder);
}

ScanFolderRowSet Toptscan::TickedRows() const {
  ScanFolderRowSet ticked;
  // The second bound matters because bitset::set throws for a position of kScanFolderRowCount or
  // more. Before the list is filled the result is an empty set.
  for (int row = 0; row < List1.RowCount() && row < kScanFolderRowCount; ++row) ticked.set(row, List1.Checked(row));
  return ticked;
}

void Toptscan::xpButton1Click() {
  // Calling an empty std::function would throw, so the button does nothing until the program has
  // set the handler.
  if (scanWithOptions) scanWithOptions(TickedRows());
}

void Toptscan::xpButton2Click() { TickAll(true); }
void Toptscan::xpButton3Click() { TickAll(false); }

void Toptscan::TickAll(bool ticked) {
  for (int row = 0; row < List1.RowCount(); ++row) List1.SetChecked(row, ticked);
}

}  // namespace norvane
