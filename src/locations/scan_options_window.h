// The Scan with Options window: where this machine's special folders are, with
// overrides for the rest of the run, and a quick scan limited to the ticked
// rows. The list is built once, when the window is created at start-up, which
// clears every override; closing and showing it again keeps rows and overrides.
#pragma once

#include <functional>

#include "locations/folder_kind.h"
#include "locations/scan_folder_rows.h"
#include "ui/form.h"
#include "ui/list_view.h"
#include "ui/menu.h"

namespace norvane {

class Toptscan : public ui::Form {
 public:
  Toptscan(ui::Interaction& interaction, FolderOverrides& overrides);
  static ui::FormOptions Options();

  // Runs the main window's quick scan limited to these rows; the program sets it
  // (the scan lives above this layer).
  std::function<void(const ScanFolderRowSet& ticked)> scanWithOptions;

  // Clears the overrides and lists the 21 rows, each with its folder, all ticked.
  void BuildScnDirList();
  void List1SelectItem(int row, bool selected);
  void xpButton1Click();   // "Scan with options"
  void xpButton2Click();   // "Select all"
  void xpButton3Click();   // "De-select"
  void xpButton4Click();   // "Modify"
  ScanFolderRowSet TickedRows() const;
  // The position of the last selected row; -1 until one is selected.
  int SelectedRow() const { return selectedRow_; }

  ui::Label Label1;
  ui::ListView List1;
  ui::Button xpButton1, xpButton2, xpButton3;
  ui::Edit Edit1;
  ui::Button xpButton4;
  ui::Menu MainMenu1;

 protected:
  void CreateControls() override;
  void FormCreate() override;

 private:
  void TickAll(bool ticked);

  FolderOverrides& overrides_;
  int selectedRow_ = -1;
};

}  // namespace norvane
