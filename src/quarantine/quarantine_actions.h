// The Quarantine Manager's actions over its ticked rows: restoring and removing
// the entries the rows were built from. The engine asks the store through
// QuarantineActionStore and reports through QuarantineActionSink; the window
// asks the user first and implements the sink.
#pragma once

#include <string>
#include <vector>

#include "base/message_texts.h"
#include "quarantine/restore_result.h"

namespace norvane {

// The two store operations the actions use (QuarantineStore answers them).
class QuarantineActionStore {
 public:
  virtual ~QuarantineActionStore() = default;
  virtual RestoreResult RestoreFromQuarantine(const std::string& originalPath,
                                              const std::string& destinationFolder) = 0;
  virtual bool RemoveFromQuarantine(const std::string& originalPath) = 0;
};

class QuarantineActionSink {
 public:
  virtual ~QuarantineActionSink() = default;
  // The list's rows: false for a row the list no longer has.
  virtual bool IsRowTicked(int row) = 0;
  // The row's first column, which carries its progress.
  virtual void SetRowText(int row, const std::string& text) = 0;
  virtual void StatusText(const std::string& text) = 0;
  // The summary box at the end.
  virtual void ShowInformation(const std::string& text, const std::string& title) = 0;
  virtual void ShowError(const std::string& text, const std::string& title) = 0;
};

class QuarantineActions {
 public:
  QuarantineActions(const MessageTexts& texts, QuarantineActionStore& store, QuarantineActionSink& sink)
      : texts_(texts), store_(store), sink_(sink) {}

  // rowPaths holds the OriginalPath each row was built from, by row: the first
  // column is overwritten with progress texts, and a failed restore leaves its
  // entry in the index, so rows cannot be matched to entries by position.

  // Restores each ticked row's file into its own folder, top to bottom. Why a
  // row went wrong (or was restored with a loose end) ends on the status bar;
  // the summary counts the files that are not back.
  void RestoreTicked(const std::vector<std::string>& rowPaths);
  // Removes each ticked row's entry and coded copy, top to bottom.
  void RemoveTicked(const std::vector<std::string>& rowPaths);

 private:
  const MessageTexts& texts_;
  QuarantineActionStore& store_;
  QuarantineActionSink& sink_;
};

}  // namespace norvane
