// The Quarantine Manager: lists the coded copies and restores, removes, adds
// and clears them through the quarantine store. Rows keep their places while an
// action runs over the ticked ones; their first column then carries its progress.
// Restoring and removing run in QuarantineActions, which reports to the window.
#pragma once

#include <string>
#include <vector>

#include "base/message_texts.h"
#include "quarantine/quarantine_actions.h"
#include "quarantine/quarantine_store.h"
#include "ui/form.h"
#include "ui/list_view.h"
#include "ui/status_bar.h"

namespace norvane {

class TForm9 : public ui::Form, private QuarantineActionSink {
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

  // What the quarantine actions report.
  bool IsRowTicked(int row) override;
  void SetRowText(int row, const std::string& text) override;
  void StatusText(const std::string& text) override;
  void ShowInformation(const std::string& text, const std::string& title) override;
  void ShowError(const std::string& text, const std::string& title) override;

  const MessageTexts& texts_;
  QuarantineStore& store_;
  // The OriginalPath each row was built from, by row (see QuarantineActions).
  std::vector<std::string> rowPaths_;
};

}  // namespace norvane
