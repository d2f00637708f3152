// What the main window's buttons start, as the subsystems provide them. Each
// subsystem overrides its hooks here as it lands; the rest keep doing nothing.
#pragma once

#include "app/main_window_actions.h"
#include "app/main_window_scan.h"

namespace norvane {

class ProgramActions : public MainWindowActions {
 public:
  ProgramActions(TForm1& form, SharedObjects& shared);

  void QuickScan() override { scan_.Run(); }

 private:
  MainWindowScan scan_;
};

}  // namespace norvane
