// The Ignore list window: the file list above the registry list. It loads both
// lists from the program folder when created and each time it is shown, and
// saves both whenever it closes. Ticks live only in the window.
#pragma once

#include <functional>
#include <string>

#include "ignore/ignore_lists.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/menu.h"

namespace norvane {

class TFormIG : public ui::Form {
 public:
  // Ends the running programs of a file name before "Delete files psihically"
  // deletes a file (the process work lives above this layer).
  using TerminateByFileName = std::function<void(const std::string& fileName)>;

  // programFolder (ending with a backslash) is read when the lists load and save.
  TFormIG(ui::Interaction& interaction, IgnoreLists& lists, const std::string& programFolder,
          TerminateByFileName terminate);
  static ui::FormOptions Options();

  void RefreshFileList();
  void RefreshRegList();

  // Operations, as the menus name them.
  void DeleteCheckedFiles();          // "Delete file-s from ignore list"
  void ClearFileList();               // "Clear file ignore list"
  void CheckAllFiles(bool checked);   // "Check All", "UnCheck All"
  void AddFolder();                   // "Add folder to ignore list"
  void DeleteCheckedRegValues();      // "Delete registry values from ignore list"
  void ClearRegList();                // "Clear registry ignore list"
  void CheckAllRegValues(bool checked);
  void DeleteFilesPhysically();       // "Delete files psihically"
  // Sets List2's hint from the selected entry and the registry as it is now.
  void List2Click();

  ui::Label Label1, Label2;
  ui::CheckListBox List1, List2;
  ui::Menu MainMenu1, PopupMenu1, PopupMenu2, PopupMenu3;

 protected:
  void CreateControls() override;
  void FormCreate() override;
  void FormShow() override;
  void FormClose() override;
  void FormResize() override;

 private:
  std::string FileListPath() const { return programFolder_ + kFileIgnoreListName; }
  std::string RegListPath() const { return programFolder_ + kRegIgnoreListName; }
  void LoadLists();
  void AddListMenuItems(ui::Menu& menu, const std::string& prefix, bool files);
  bool Ask(const std::string& text);
  void Inform(const std::string& text);

  IgnoreLists& lists_;
  const std::string& programFolder_;
  TerminateByFileName terminate_;
};

}  // namespace norvane
