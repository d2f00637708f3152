// The eleven windows of the program, created hidden at start-up in a fixed order,
// the main window first, and destroyed at exit in the reverse order. At start-up
// the windows the user does not see yet get only their top-level window; their
// controls are made when they are first shown or first needed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/action_window.h"
#include "app/language_window.h"
#include "app/main_window.h"
#include "app/program_actions.h"
#include "ignore/ignore_list_window.h"
#include "locations/scan_options_window.h"
#include "quarantine/quarantine_window.h"
#include "reports/log_optimizer_window.h"
#include "reports/report_manager_window.h"
#include "scan/full_scan_window.h"
#include "systools/process_manager_window.h"
#include "update/upgrading_window.h"

namespace norvane {

struct ProgramWindows {
  ProgramWindows(ui::Interaction& interaction, SharedObjects& shared, std::function<std::string()> systemName);

  // How the windows after the main window and the Upgrading window are made.
  enum class HiddenWindows {
    Complete,          // with their controls and creation handlers
    WhenFirstNeeded,   // top-level window only (ui::Form::CreateDeferred)
  };
  // Creates the windows in order. When the main window's creation asks the program
  // to end (unsupported system), no other window is created.
  void CreateAll(HiddenWindows hidden = HiddenWindows::Complete);
  int CreatedCount() const { return created_; }
  // What a language file replaces, in its order: the captions and hints of the
  // eight windows it covers, then the message texts. Those windows get their
  // controls first, so the walk finds every text where it always was.
  std::vector<LanguageText> LanguageTexts(MessageTexts& texts);

  TForm1 form1;
  TForm2 form2;
  TForm3 form3;
  TForm4 form4;
  TForm9 form9;
  TfrmMain frmMain;
  TForm12 form12;
  TFormIG formIG;
  TFormL formL;
  TFormR formR;
  Toptscan optscan;
  // What form1's buttons start.
  ProgramActions actions;

 private:
  // The Log Optimizer builds with the main window's steps and turns its buttons.
  void WireLogOptimizer(SharedObjects& shared);
  // The full scan window: offered after a scan, it runs the full scan and the
  // fix in the main window.
  void WireFullScan();
  // The windows a language file covers, in its order.
  std::vector<ui::Form*> LanguageWindows();

  int created_ = 0;
};

}  // namespace norvane
