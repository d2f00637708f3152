// The Quarantine Manager: lists the coded copies and restores, removes, adds
// and clears them through the quarantine store. Rows keep their places while an
// action runs over the ticked ones; their first column then carries its progress.
#pragma once

#include <string>
#include <vector>

#include "base/message_texts.h"
#include "quarantine/quarantine_store.h"
#include "ui/form.h"
#include "ui/list_view.h"
#include "ui/status_bar.h"

namespace norvane {

class TForm9 : public ui::Form {
 public:
  TForm9(ui::Interaction& interaction, const MessageTexts& texts, QuarantineStore& store);
  static ui::FormOptions Options();

  // Rebuilds List1 from "Quarantine.info", every row ticked. Without that file
  // the list stays empty.
  void RefreshList();

  // Handlers, named as designed.
  void xpButton1Click();   // Close
  void xpButton2Click();   // Restore selected tasks
  void xpButton3Click();   // Add Task
  void xpButton4Click();   // Remove Task
  void xpButton5Click();   // Clear Quarantine
  void xpButton6Click();   // Refresh

  ui::ListView List1;
  ui::Button xpButton1, xpButton2, xpButton3, xpButton4, xpButton5, xpButton6;
  ui::StatusBar Bar1;
  // The design of the file-open dialog Open1; it runs through the seam.
  ui::FileDialogRequest Open1;

 protected:
  void CreateControls() override;
  void FormShow() override;

 private:
  class BusyScope;
  // True while an action runs: the store lets messages through during its
  // copies, and a second action then would work on rows and entries that the
  // first one is still changing.
  bool busy_ = false;
  void FillList();
  void SetActionButtonsEnabled(bool enabled);
  void ShowPlainNotice(const std::string& text);

  const MessageTexts& texts_;
  QuarantineStore& store_;
  // The OriginalPath each row was built from, by row: the first column is
  // overwritten with progress texts, and a failed restore leaves its entry in
  // the index, so rows cannot be matched to entries by position.
  std::vector<std::string> rowPaths_;
};

}  // namespace norvane
