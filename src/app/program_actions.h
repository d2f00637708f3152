// What the main window's buttons start: the scan, the fix, the quarantining, the
// system-tool pages and the update check override their hooks here.
#pragma once

#include "app/main_window_actions.h"
#include "app/main_window_fix.h"
#include "app/main_window_full_scan.h"
#include "app/main_window_quarantine.h"
#include "app/main_window_report.h"
#include "app/main_window_scan.h"
#include "app/main_window_update.h"
#include "systools/inventory_sources.h"
#include "systools/process_manager_window.h"
#include "systools/service_page.h"
#include "systools/startup_page.h"
#include "systools/task_page.h"

namespace norvane {

class ProgramActions : public MainWindowActions {
 public:
  ProgramActions(TForm1& form, TfrmMain& processManager, TForm4& upgrading, SharedObjects& shared);

  void QuickScan() override { scan_.Run(); }
  void QuickScanOnly(const ScanFolderRowSet& ticked) override { scan_.Run(&ticked); }
  void Fix() override { fix_.Run(); }
  void AddToQuarantine() override { quarantine_.Run(); }
  void EndTasks() override { tasks_.EndTasks(); }
  void RefreshTasks() override { tasks_.Refresh(); }
  void RefreshServices() override { services_.Refresh(); }
  void RestartSelectedService() override { services_.RestartSelected(); }
  void StopSelectedService() override { services_.StopSelected(); }
  void StartSelectedService() override { services_.StartSelected(); }
  void DeleteStartupValues() override { startup_.DeleteValues(); }
  void RefreshStartup() override { startup_.Refresh(); }
  void StartUpdateCheck() override { update_.StartCheck(); }
  UpdateCheckOutcome UpdateOutcome() override { return update_.Outcome(); }

  TaskPage& Tasks() { return tasks_; }
  StartupPage& Startup() { return startup_; }
  MainWindowScan& Scanner() { return scan_; }
  // The fix without its question, for the full scan and the quarantine.
  MainWindowFix& Fixer() { return fix_; }
  // The full scan, which the full scan window starts.
  MainWindowFullScan& FullScanner() { return fullScan_; }
  // What the Log Optimizer's build runs.
  MainWindowReportSteps& ReportSteps() { return reportSteps_; }

 private:
  MainWindowScan scan_;
  MainWindowFix fix_;
  MainWindowFullScan fullScan_;
  MainWindowQuarantine quarantine_;
  TaskPage tasks_;
  ServicePage services_;
  StartupPage startup_;
  MainWindowUpdate update_;
  // The inventory's sources after the running processes: the startup page's
  // values, then the Runtime & Process Manager's lists, read when each scan
  // builds the inventory.
  AutostartInventorySources autostartSources_;
  MainWindowReportSteps reportSteps_;
};

}  // namespace norvane
