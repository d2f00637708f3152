/*
 * Runs the ignore list window: a file list above a registry list, each showing the entries held in
 * IgnoreLists. Row n of a list stands for entry n, so the rows are rebuilt after loading or
 * adding, and a deletion removes the entry and its row together. Menu commands change the entries
 * in memory; FormClose writes both files, and FormShow reads them again before filling the rows.
 * Deleting files from disk is separate and leaves their ignore entries in place.
 */
#include "ignore/ignore_list_window.h"

#include <optional>
#include <set>
#include <vector>

#include "base/path_text.h"
#include "platform/file_system.h"
#include "platform/registry.h"

namespace norvane {
namespace {

// The window's boxes have no owner; their texts are its own, not message texts.
constexpr const char* kQuestionTitle = "Question";
constexpr const char* kInformationTitle = "Information";

// Deletes the first ticked row (from the top) that remove accepts, then starts
// again from the top, until a pass finds none.
template <typename Remove>
void DeleteCheckedRows(ui::CheckListBox& list, Remove remove) {
  // Rows below a deleted one move up, so the scan restarts instead of going on with a stale row
  // number. With rows 0 and 1 ticked, deleting row 0 moves the other to row 0, where the next pass
  // finds it.
  for (bool found = true; found;) {
    found = false;
    for (int row = 0; row < list.Count(); ++row) {
      // remove drops the entry behind the row, and the row goes only if that worked, which keeps
      // row and entry numbers equal. A refused row is passed over, so it cannot keep the loop
      // running.
      if (list.Checked(row) && remove(row)) {
        list.DeleteRow(row);
        found = true;
        break;
      }
    }
  }
}

void CheckAll(ui::CheckListBox& list, bool checked) {
  for (int row = 0; row < list.Count(); ++row) list.SetChecked(row, checked);
}

// The registry value's data as the hint shows it: a number, else a string,
// else what the entry recorded.
std::string CurrentDataText(const Registry& registry, const TRegIgnoreList& entry) {
  // The kind of the value is not asked for beforehand: a RegistryError from ReadInteger means
  // trying it as a string, and a second one falls back on entry.ValueData. The caller must have
  // opened the key.
  try {
    return std::to_string(registry.ReadInteger(entry.ValueName));
  } catch (const RegistryError&) {
  }
  try {
    return registry.ReadString(entry.ValueName);
  } catch (const RegistryError&) {
  }
  return entry.ValueData;
}

}  // namespace

TFormIG::TFormIG(ui::Interaction& interaction, IgnoreLists& lists, const std::string& programFolder,
                 TerminateByFileName terminate)
    : ui::Form(interaction), lists_(lists), programFolder_(programFolder), terminate_(std::move(terminate)) {}

ui::FormOptions TFormIG::Options() {
  auto o = ui::MakeFormOptions("TFormIG", "Ignore list (Built 20.03.2006)", ui::Frame::Sizeable, 480, 380);
  o.maximizeBox = true;
  return o;
}

void TFormIG::CreateControls() {
  Label1.Create(*this, "Label1", "  File list:", {0, 0, 480, 16});
  List1.Create(*this, "List1", {0, 16, 480, 170});
  Label2.Create(*this, "Label2", "  Registry list:", {0, 190, 480, 16});
  List2.Create(*this, "List2", {0, 206, 480, 174});
  List2.onClick = [this] { List2Click(); };

  MainMenu1.Create(*this, ui::Menu::Type::Bar);
  ui::Menu& files = MainMenu1.AddSubmenu("Files1", "Files");
  AddListMenuItems(files, "Files", true);
  files.Add("AddFolder1", "Add folder to ignore list", [this] { AddFolder(); });
  ui::Menu& registry = MainMenu1.AddSubmenu("Registry1", "Registry");
  AddListMenuItems(registry, "Registry", false);
  MainMenu1.Add("Close1", "Close", [this] { Close(); });
  SetMainMenu(MainMenu1);

  PopupMenu1.Create(*this, ui::Menu::Type::Popup);
  AddListMenuItems(PopupMenu1, "Popup1", true);
  PopupMenu2.Create(*this, ui::Menu::Type::Popup);
  AddListMenuItems(PopupMenu2, "Popup2", false);
  PopupMenu3.Create(*this, ui::Menu::Type::Popup);
  PopupMenu3.Add("DeleteFromList3", "Delete files from file ignore list");
  PopupMenu3.Add("DeletePhysically3", "Delete files psihically", [this] { DeleteFilesPhysically(); });
  // Our own item on the file list's menu: the hint keeps the language files'
  // sequence as it was.
  PopupMenu1.Add("DeletePhysically1", "Delete files psihically", [this] { DeleteFilesPhysically(); }).hint =
      ui::kNoTranslationHint;
  List1.popupMenu = &PopupMenu1;
  List2.popupMenu = &PopupMenu2;
}

// The prefix keeps item names apart where the same commands appear in the menu bar and in a popup,
// as in FilesDelete and Popup1Delete.
void TFormIG::AddListMenuItems(ui::Menu& menu, const std::string& prefix, bool files) {
  if (files) {
    menu.Add(prefix + "Delete", "Delete file-s from ignore list", [this] { DeleteCheckedFiles(); });
    menu.Add(prefix + "Clear", "Clear file ignore list", [this] { ClearFileList(); });
    menu.Add(prefix + "CheckAll", "Check All", [this] { CheckAllFiles(true); });
    menu.Add(prefix + "UnCheckAll", "UnCheck All", [this] { CheckAllFiles(false); });
  } else {
    menu.Add(prefix + "Delete", "Delete registry values from ignore list", [this] { DeleteCheckedRegValues(); });
    menu.Add(prefix + "Clear", "Clear registry ignore list", [this] { ClearRegList(); });
    menu.Add(prefix + "CheckAll", "Check All", [this] { CheckAllRegValues(true); });
    menu.Add(prefix + "UnCheckAll", "UnCheck All", [this] { CheckAllRegValues(false); });
  }
}

// The two lists share the client area below their labels.
void TFormIG::FormResize() {
  const SIZE size = ClientSize();
  // For a client area 380 high, half is 190: the first list runs from 16 to 186, the second label
  // starts at 190, and the second list fills 206 to 380, matching the bounds given in
  // CreateControls.
  const int half = size.cy / 2;
  Label1.SetBounds({0, 0, static_cast<int>(size.cx), 16});
  List1.SetBounds({0, 16, static_cast<int>(size.cx), half - 20});
  Label2.SetBounds({0, half, static_cast<int>(size.cx), 16});
  List2.SetBounds({0, half + 16, static_cast<int>(size.cx), static_cast<int>(size.cy) - half - 16});
}

void TFormIG::LoadLists() {
  // A list without a file on disk is left as it is in memory.
  if (FileExists(FileListPath())) lists_.LoadFileIgnoreList(FileListPath());
  if (FileExists(RegListPath())) lists_.LoadRegIgnoreList(RegListPath());
}

void TFormIG::FormCreate() { LoadLists(); }

void TFormIG::FormShow() {
  LoadLists();
  RefreshFileList();
  RefreshRegList();
}

void TFormIG::FormClose() {
  lists_.SaveFileIgnoreList(FileListPath());
  lists_.SaveRegIgnoreList(RegListPath());
}

void TFormIG::RefreshFileList() {
  List1.Clear();
  for (const TFileIgnoreList& entry : lists_.FileIgnoreEntries()) List1.Add(entry.IgnoredPath);
}

void TFormIG::RefreshRegList() {
  List2.Clear();
  for (const TRegIgnoreList& entry : lists_.RegIgnoreEntries())
    List2.Add(RootKeyNameForCode(entry.RootKeyCode) + "\\" + entry.KeyPath + "\\" + entry.ValueName);
}

bool TFormIG::Ask(const std::string& text) {
  return interaction().Message(nullptr, text, kQuestionTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TFormIG::Inform(const std::string& text) {
  interaction().Message(nullptr, text, kInformationTitle, MB_OK | MB_ICONINFORMATION);
}

void TFormIG::DeleteCheckedFiles() {
  if (!Ask("Do you wan't to delete checked files from ignore list?")) return;
  DeleteCheckedRows(List1, [this](int row) { return lists_.RemoveFileIgnoreEntry(row); });
  Inform("Checked files sucessfully deleted from ignore list!");
}

void TFormIG::DeleteCheckedRegValues() {
  if (!Ask("Do you wan't to delete checked registry values from ignore list?")) return;
  DeleteCheckedRows(List2, [this](int row) { return lists_.RemoveRegIgnoreEntry(row); });
  Inform("Checked registry values sucessfully deleted from ignore list!");
}

// Rows and entries are emptied together, without a question first.
void TFormIG::ClearFileList() {
  List1.Clear();
  lists_.ClearFileIgnoreEntries();
}

void TFormIG::ClearRegList() {
  List2.Clear();
  lists_.ClearRegIgnoreEntries();
}

void TFormIG::CheckAllFiles(bool checked) { CheckAll(List1, checked); }
void TFormIG::CheckAllRegValues(bool checked) { CheckAll(List2, checked); }

void TFormIG::AddFolder() {
  const std::optional<std::string> folder = interaction().BrowseFolder(hwnd(), "");
  if (!folder) return;
  lists_.AddFileIgnoreEntry(FolderIgnoreEntry(*folder));
  RefreshFileList();
}

// Builds the hint for the selected registry row by looking the value up in the registry at each
// click. A missing value gets the "does not exists" text, a present one flagged IsNewValue gets
// its current data, and a present one without that flag gets no hint text.
void TFormIG::List2Click() {
  List2.hint.clear();
  List2.showHint = true;
  const int row = List2.ItemIndex();
  // The old hint is already cleared, so a click with no row selected (a negative index) leaves no
  // text from an earlier row. The upper bound guards the entry lookup below.
  if (row < 0 || row >= static_cast<int>(lists_.RegIgnoreEntries().size())) return;
  const TRegIgnoreList& entry = lists_.RegIgnoreEntries()[row];
  const std::string rootName = RootKeyNameForCode(entry.RootKeyCode);
  Registry registry;
  registry.SetAccess(KEY_READ);
  const HKEY root = RootKeyForCode(entry.RootKeyCode);
  bool found = false;
  // A root code that gives no key leaves found false, so the entry is shown as not existing.
  if (root) {
    registry.SetRoot(root);
    found = registry.OpenKey("\\" + entry.KeyPath, false) && registry.ValueExists(entry.ValueName);
  }
  if (found) {
    if (entry.IsNewValue) {
      List2.hint = "New value was found:\rRoot key:" + rootName + "\rPath: " + entry.KeyPath +
                   "\rValue name: " + entry.ValueName + "\r" + CurrentDataText(registry, entry) +
                   "\rInformation:" + entry.Information;
    }
  } else {
    List2.hint = "Value does not exists in registry:\rRoot key:" + rootName + "\rPath: " + entry.KeyPath +
                 "\rValue name: " + entry.ValueName + "\rInformation:" + entry.Information;
  }
  registry.CloseKey();
}

// Starts again from the top after each deletion, as the list may have changed;
// a file that cannot be deleted is tried once and named at the end, so the
// loop always ends.
void TFormIG::DeleteFilesPhysically() {
  if (!Ask("Do you wan't to delete checked files psihically?")) return;
  std::set<std::string> tried;
  std::vector<std::string> notDeleted;
  for (bool found = true; found;) {
    found = false;
    for (int row = 0; row < List1.Count(); ++row) {
      const std::string path = List1.Text(row);
      // These tests are made afresh on each pass: a deleted file drops out through FileExists, a
      // failed one through tried. Two ticked rows with the same path lead to one attempt.
      if (!List1.Checked(row) || tried.count(path) || !FileExists(path)) continue;
      tried.insert(path);
      // Called before the delete, since Windows refuses to delete the image file of a running
      // program. terminate_ may be empty and is then skipped.
      if (terminate_) terminate_(FileNameOf(path));
      // DeleteFileA fails on a read-only file, so the attributes are reset first.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!DeleteFileA(path.c_str())) notDeleted.push_back(path);
      found = true;
      break;
    }
  }
  if (notDeleted.empty()) {
    Inform("Checked files sucessfully deleted psihically!");
    return;
  }
  std::string text = "These files could not be deleted:";
  for (const std::string& path : notDeleted) text += "\r\n" + path;
  interaction().Message(nullptr, text, "Error", MB_OK | MB_ICONERROR);
}

}  // namespace norvane
