#include "quarantine/quarantine_window.h"

#include "quarantine/quarantine_files.h"
#include "scan/path_text.h"

namespace norvane {
namespace {

// Message-text slots this window shows.
enum Slot {
  kError = 2, kInformation = 23, kQuestion = 28,
  kAskRestore = 152, kRestoringRow = 153, kRestoringStatus = 154, kRestored = 155, kCannotRestore = 156,
  kAllRestored = 157, kAskClear = 158, kCleared = 159, kAskRemove = 160, kDeletingRow = 161,
  kDeletingStatus = 162, kRemoved = 163, kCannotRemove = 164, kAllRemoved = 165, kAdded = 166, kCannotAdd = 167,
  kAlreadyIn = 168,
};

// Files the user adds by hand have no threat name.
constexpr const char* kHandAddedTaskName = "Unknown";

// Why a row's restore ended as it did, when the row's text alone would leave
// the user wrong about the quarantine (a restored file still listed) or
// guessing why it failed. Empty for a plain restore.
std::string RestoreNote(RestoreResult result) {
  switch (result) {
    case RestoreResult::Restored: return {};
    case RestoreResult::RestoredCopyKept: return "File restored, but its coded copy could not be deleted and stays listed: ";
    case RestoreResult::IndexNotSaved: return "File restored, but Quarantine.info could not be written: ";
    case RestoreResult::NotInQuarantine: return "No longer in the quarantine: ";
    case RestoreResult::IndexUnreadable: return "Quarantine.info cannot be read: ";
    case RestoreResult::StoredCopyMissing: return "Its coded copy is missing: ";
    case RestoreResult::StoredCopyUnreadable: return "Its coded copy cannot be read: ";
    case RestoreResult::CannotWriteTarget: return "Cannot write to the file's folder: ";
    case RestoreResult::Md5Mismatch:
      return "The decoded copy does not match its MD5 (damaged, or coded with another password); nothing written: ";
  }
  return {};
}

std::string AddNote(AddResult result) {
  switch (result) {
    case AddResult::Added:
    case AddResult::AlreadyInQuarantine: return {};
    case AddResult::IndexUnreadable: return "Quarantine.info cannot be read: ";
    case AddResult::CannotCreateFolder: return "Cannot create the quarantine folder for ";
    case AddResult::CannotCopy: return "Cannot read the file or write its coded copy: ";
    case AddResult::IndexNotSaved: return "Quarantine.info could not be written, nothing added: ";
  }
  return {};
}

constexpr const char* kIndexNotSavedNote = "Quarantine.info could not be written: removed tasks come back on Refresh.";
constexpr const char* kClearFailedText =
    "The quarantine could not be cleared completely: Quarantine.info or some coded copies could not be "
    "read or deleted.";

}  // namespace

// Marks an action as running and keeps the other actions' buttons off meanwhile.
class TForm9::BusyScope {
 public:
  explicit BusyScope(TForm9& form) : form_(form) {
    form_.busy_ = true;
    form_.SetActionButtonsEnabled(false);
  }
  ~BusyScope() {
    form_.SetActionButtonsEnabled(true);
    form_.busy_ = false;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  TForm9& form_;
};

TForm9::TForm9(ui::Interaction& interaction, const MessageTexts& texts, QuarantineStore& store)
    : ui::Form(interaction), texts_(texts), store_(store) {}

ui::FormOptions TForm9::Options() {
  return ui::MakeFormOptions("TForm9", "Quarantine Manager", ui::Frame::FixedSingle, 640, 360);
}

void TForm9::CreateControls() {
  ui::ListViewOptions listOptions;
  listOptions.checkBoxes = true;
  listOptions.fullRowSelect = true;
  List1.Create(*this, "List1", {8, 8, 624, 300}, listOptions);
  List1.AddColumn("Filename", 310);
  List1.AddColumn("Task", 150);
  List1.AddColumn("Added", 160);

  // Created in the designed order (the language files list the captions so);
  // placed as the row shows them, Close on the right.
  const struct {
    ui::Button& button;
    const char* name;
    const char* caption;
    ui::Bounds bounds;
    void (TForm9::*handler)();
  } buttons[] = {
      {xpButton1, "xpButton1", "Close", {552, 314, 80, 25}, &TForm9::xpButton1Click},
      {xpButton2, "xpButton2", "Restore selected tasks", {8, 314, 150, 25}, &TForm9::xpButton2Click},
      {xpButton3, "xpButton3", "Add Task", {164, 314, 90, 25}, &TForm9::xpButton3Click},
      {xpButton4, "xpButton4", "Remove Task", {260, 314, 100, 25}, &TForm9::xpButton4Click},
      {xpButton5, "xpButton5", "Clear Quarantine", {366, 314, 120, 25}, &TForm9::xpButton5Click},
      {xpButton6, "xpButton6", "Refresh", {492, 314, 54, 25}, &TForm9::xpButton6Click},
  };
  for (const auto& b : buttons) {
    b.button.Create(*this, b.name, b.caption, b.bounds);
    b.button.onClick = [this, handler = b.handler] { (this->*handler)(); };
  }

  Bar1.Create(*this, "Bar1", {-1});   // one panel over the whole bar
  Open1.title = "Add task into Quaranteen";
}

void TForm9::FormShow() { RefreshList(); }

void TForm9::SetActionButtonsEnabled(bool enabled) {
  for (ui::Button* button : {&xpButton2, &xpButton3, &xpButton4, &xpButton5, &xpButton6})
    button->SetEnabled(enabled);
}

void TForm9::ShowPlainNotice(const std::string& text) { interaction().Message(hwnd(), text, ApplicationTitle, MB_OK); }

void TForm9::RefreshList() {
  // Showing the window again in the middle of an action keeps the rows it works on.
  if (!busy_) FillList();
}

void TForm9::FillList() {
  List1.Clear();
  rowPaths_.clear();
  if (!quarantine_io::FileExists(store_.IndexPath())) return;
  store_.LoadQuarantineIndex(store_.IndexPath());
  List1.BeginUpdate();
  for (const TQFileList& entry : store_.Entries()) {
    const int row = List1.AddRow(entry.OriginalPath);
    List1.AddSubItem(row, entry.TaskName);
    List1.AddSubItem(row, entry.AddedText);
    List1.SetChecked(row, true);
    rowPaths_.push_back(entry.OriginalPath);
  }
  List1.EndUpdate();
}

void TForm9::xpButton1Click() { Close(); }

void TForm9::xpButton6Click() { RefreshList(); }

void TForm9::xpButton2Click() {
  if (busy_) return;
  BusyScope busy(*this);
  if (interaction().Message(nullptr, texts_[kAskRestore], texts_[kQuestion], MB_YESNO | MB_ICONQUESTION | ui::kOnTop) !=
      IDYES)
    return;
  std::string note;
  for (int row = 0; row < static_cast<int>(rowPaths_.size()) && row < List1.RowCount(); ++row) {
    if (!List1.Checked(row)) continue;
    const std::string& path = rowPaths_[row];
    List1.SetRowCaption(row, texts_[kRestoringRow]);
    Bar1.SetPanelText(0, texts_[kRestoringStatus] + path);
    const RestoreResult result = store_.RestoreFromQuarantine(path, FolderOf(path));
    List1.SetRowCaption(row, texts_[FileWasRestored(result) ? kRestored : kCannotRestore]);
    const std::string reason = RestoreNote(result);
    if (!reason.empty()) note = reason + path;
  }
  // The last row's progress text would hide why an earlier row went wrong.
  if (!note.empty()) Bar1.SetPanelText(0, note);
  interaction().Message(nullptr, texts_[kAllRestored], texts_[kInformation], MB_OK | MB_ICONINFORMATION | ui::kOnTop);
}

void TForm9::xpButton4Click() {
  if (busy_) return;
  BusyScope busy(*this);
  if (interaction().Message(nullptr, texts_[kAskRemove], texts_[kQuestion], MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  for (int row = 0; row < static_cast<int>(rowPaths_.size()) && row < List1.RowCount(); ++row) {
    if (!List1.Checked(row)) continue;
    const std::string& path = rowPaths_[row];
    List1.SetRowCaption(row, texts_[kDeletingRow]);
    Bar1.SetPanelText(0, texts_[kDeletingStatus] + path);
    List1.SetRowCaption(row, texts_[store_.RemoveFromQuarantine(path) ? kRemoved : kCannotRemove]);
  }
  // The store leaves writing the index to its callers; so that the removed
  // entries stay removed.
  if (!store_.SaveQuarantineIndex(store_.IndexPath())) Bar1.SetPanelText(0, kIndexNotSavedNote);
  interaction().Message(nullptr, texts_[kAllRemoved], texts_[kInformation], MB_OK | MB_ICONINFORMATION | ui::kOnTop);
}

void TForm9::xpButton3Click() {
  if (busy_) return;
  BusyScope busy(*this);
  ui::FileDialogRequest request = Open1;
  request.owner = hwnd();
  const std::optional<std::string> chosen = interaction().OpenFile(request);
  if (!chosen || !quarantine_io::FileExists(*chosen)) return;
  const std::string& path = *chosen;
  if (store_.IsInQuarantine(path)) {
    ShowPlainNotice(texts_[kAlreadyIn]);
    return;
  }
  const AddResult result = store_.AddToQuarantine(path, kHandAddedTaskName, "");
  if (result == AddResult::Added) {
    ShowPlainNotice(texts_[kAdded]);
    FillList();
    return;
  }
  if (result == AddResult::AlreadyInQuarantine) {
    ShowPlainNotice(texts_[kAlreadyIn]);
    return;
  }
  Bar1.SetPanelText(0, AddNote(result) + path);
  ShowPlainNotice(texts_[kCannotAdd]);
}

void TForm9::xpButton5Click() {
  if (busy_) return;
  BusyScope busy(*this);
  if (interaction().Message(nullptr, texts_[kAskClear], texts_[kQuestion], MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  List1.Clear();
  rowPaths_.clear();
  // A clear that left copies or the index behind must not read as done.
  if (store_.ClearQuarantine()) {
    ShowPlainNotice(texts_[kCleared]);
  } else {
    interaction().Message(hwnd(), kClearFailedText, texts_[kError], MB_OK | MB_ICONERROR | ui::kOnTop);
  }
}

}  // namespace norvane
