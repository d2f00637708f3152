/*
 * Shows the quarantine index as a ticked list and turns button clicks into work on the store. The
 * handlers that change the quarantine return at once if busy_ is set, and otherwise hold a
 * BusyScope until they end, questions included. Restoring and removing go through
 * QuarantineActions, which gets rowPaths_ and calls back here for ticks, row texts and messages;
 * adding and clearing call the store directly. List1 and rowPaths_ are cleared and filled
 * together, so one row number serves both.
 */
#include "quarantine/quarantine_window.h"

#include "base/message_slots.h"

#include "platform/file_system.h"
#include "quarantine/quarantine_files.h"
#include "quarantine/quarantine_result_text.h"

namespace norvane {
namespace {

using namespace message_slots;

// Files the user adds by hand have no threat name.
constexpr const char* kHandAddedTaskName = "Unknown";

}  // namespace

// Marks an action as running and keeps the other actions' buttons off meanwhile.
class TForm9::BusyScope {
 public:
  // Built only after busy_ was found false: the destructor clears the flag whatever it was before,
  // so a nested scope would end the outer one's protection early.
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
    // Left, top, width and height: the row runs from 8 to 632, the list's own edges, with gaps of
    // 6 (8 + 150 = 158, next button at 164).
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
    // The handler is copied into the closure because the table is gone once CreateControls
    // returns, before any click.
    b.button.onClick = [this, handler = b.handler] { (this->*handler)(); };
  }

  Bar1.Create(*this, "Bar1", {-1});   // one panel over the whole bar
  Open1.title = "Add task into Quaranteen";
}

void TForm9::FormShow() { RefreshList(); }

void TForm9::SetActionButtonsEnabled(bool enabled) {
  // xpButton1 is left out, so the window can still be closed during an action.
  for (ui::Button* button : {&xpButton2, &xpButton3, &xpButton4, &xpButton5, &xpButton6})
    button->SetEnabled(enabled);
}

void TForm9::ShowPlainNotice(const std::string& text) { interaction().Message(hwnd(), text, ApplicationTitle, MB_OK); }

void TForm9::RefreshList() {
  // Showing the window again in the middle of an action keeps the rows it works on.
  if (!busy_) FillList();
}

// Has no busy_ test, so that handlers holding a BusyScope can refill the list; RefreshList would
// do nothing for them.
void TForm9::FillList() {
  List1.Clear();
  rowPaths_.clear();
  if (!FileExists(store_.IndexPath())) return;
  // A failed load leaves the store's entries empty, so the loop then adds no rows.
  store_.LoadQuarantineIndex(store_.IndexPath());
  List1.BeginUpdate();
  for (const TQFileList& entry : store_.Entries()) {
    const int row = List1.AddRow(entry.OriginalPath);
    List1.AddSubItem(row, entry.TaskName);
    List1.AddSubItem(row, entry.AddedText);
    List1.SetChecked(row, true);
    // Kept apart from the list because SetRowText overwrites the first column, where the path was
    // shown.
    rowPaths_.push_back(entry.OriginalPath);
  }
  List1.EndUpdate();
}

void TForm9::xpButton1Click() { Close(); }

void TForm9::xpButton6Click() { RefreshList(); }

void TForm9::xpButton2Click() {
  if (busy_) return;
  // Taken before the question: a box without an owner does not disable this window, so a second
  // click could otherwise start another action behind it.
  BusyScope busy(*this);
  if (interaction().Message(nullptr, texts_[kAskRestore], texts_[kQuestion], MB_YESNO | MB_ICONQUESTION | ui::kOnTop) !=
      IDYES)
    return;
  // The list is not refilled here, so the rows keep the texts the action gave them until something
  // rebuilds it.
  QuarantineActions(texts_, store_, *this).RestoreTicked(rowPaths_);
}

void TForm9::xpButton4Click() {
  if (busy_) return;
  BusyScope busy(*this);
  if (interaction().Message(nullptr, texts_[kAskRemove], texts_[kQuestion], MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  QuarantineActions(texts_, store_, *this).RemoveTicked(rowPaths_);
}

bool TForm9::IsRowTicked(int row) { return row < List1.RowCount() && List1.Checked(row); }

void TForm9::SetRowText(int row, const std::string& text) { List1.SetRowCaption(row, text); }

void TForm9::StatusText(const std::string& text) { Bar1.SetPanelText(0, text); }

// The summary boxes have no owner and stay on top.
void TForm9::ShowInformation(const std::string& text, const std::string& title) {
  interaction().Message(nullptr, text, title, MB_OK | MB_ICONINFORMATION | ui::kOnTop);
}

void TForm9::ShowError(const std::string& text, const std::string& title) {
  interaction().Message(nullptr, text, title, MB_OK | MB_ICONERROR | ui::kOnTop);
}

void TForm9::xpButton3Click() {
  if (busy_) return;
  BusyScope busy(*this);
  ui::FileDialogRequest request = Open1;
  request.owner = hwnd();
  const std::optional<std::string> chosen = interaction().OpenFile(request);
  if (!chosen || !FileExists(*chosen)) return;
  const std::string& path = *chosen;
  if (store_.IsInQuarantine(path)) {
    ShowPlainNotice(texts_[kAlreadyIn]);
    return;
  }
  // With an empty MD5 none is recorded, so a later restore skips the comparison. The store looks
  // for the path again under its lock, as another program may have added it since the test above.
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
  Bar1.SetPanelText(0, AddResultText(result) + ": " + path);
  ShowPlainNotice(texts_[kCannotAddBox]);
}

void TForm9::xpButton5Click() {
  if (busy_) return;
  BusyScope busy(*this);
  if (interaction().Message(nullptr, texts_[kAskClear], texts_[kQuestion], MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Emptied first, as the store may let messages through while it deletes; only the outcomes that
  // leave the switch by break refill the list.
  List1.Clear();
  rowPaths_.clear();
  std::vector<std::string> notDeleted;
  switch (store_.ClearQuarantine(&notDeleted)) {
    case ClearResult::Cleared:
      ShowPlainNotice(texts_[kCleared]);
      return;
    case ClearResult::IndexUnreadable:
      interaction().Message(hwnd(), texts_[kIndexUnreadable], texts_[kError], MB_OK | MB_ICONERROR | ui::kOnTop);
      break;
    case ClearResult::FilesLeft:
      // notDeleted can also name the index file itself, when it could not be deleted or rewritten.
      interaction().Message(hwnd(), texts_[kNotDeleted] + JoinedBy(notDeleted, ", "), texts_[kError],
                            MB_OK | MB_ICONERROR | ui::kOnTop);
      break;
  }
  // What stayed is still in the quarantine: the list shows it again.
  FillList();
}

}  // namespace norvane
