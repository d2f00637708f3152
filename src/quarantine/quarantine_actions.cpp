/*
 * Walks the list's rows from top to bottom, skips the unticked ones, asks the store to act on each
 * path and shows progress in the row and on the status bar. Work runs on the calling thread, one
 * row after another, and a row that fails doesn't stop the rows after it. Only a restore counts
 * failures and gathers reasons for its closing message.
 */
#include "quarantine/quarantine_actions.h"

#include "base/message_slots.h"
#include "base/path_text.h"
#include "quarantine/quarantine_result_text.h"

namespace norvane {
using namespace message_slots;

void QuarantineActions::RestoreTicked(const std::vector<std::string>& rowPaths) {
  // Kept for the end: the last row's progress text would hide them.
  std::vector<std::string> notes;
  int failed = 0;
  for (int row = 0; row < static_cast<int>(rowPaths.size()); ++row) {
    if (!sink_.IsRowTicked(row)) continue;
    const std::string& path = rowPaths[row];
    sink_.SetRowText(row, texts_[kRestoringRow]);
    sink_.StatusText(texts_[kRestoringStatus] + path);
    const RestoreResult result = store_.RestoreFromQuarantine(path, FolderOf(path));
    const bool restored = FileWasRestored(result);
    sink_.SetRowText(row, texts_[restored ? kRestored : kCannotRestore]);
    // Counted apart from the notes: a restored file may still have a reason to show, so notes can
    // be present while failed stays 0.
    if (!restored) ++failed;
    const std::string reason = RestoreResultText(result);
    if (!reason.empty()) notes.push_back(reason + ": " + path);
  }
  // With no notes the last row's progress text stays on the status bar.
  if (!notes.empty()) sink_.StatusText(JoinedBy(notes, "; "));
  if (failed == 0) {
    sink_.ShowInformation(texts_[kAllRestored], texts_[kInformation]);
  } else {
    sink_.ShowError(std::to_string(failed) + texts_[kNotRestoredCount], texts_[kError]);
  }
}

void QuarantineActions::RemoveTicked(const std::vector<std::string>& rowPaths) {
  for (int row = 0; row < static_cast<int>(rowPaths.size()); ++row) {
    if (!sink_.IsRowTicked(row)) continue;
    const std::string& path = rowPaths[row];
    sink_.SetRowText(row, texts_[kDeletingRow]);
    sink_.StatusText(texts_[kDeletingStatus] + path);
    // The store saves the index with each removal, and never one it could not read.
    sink_.SetRowText(row, texts_[store_.RemoveFromQuarantine(path) ? kRemoved : kCannotRemove]);
  }
  sink_.ShowInformation(texts_[kAllRemoved], texts_[kInformation]);
}

}  // namespace norvane
