// The full report log's steps as the main window runs them: the log-mode scan
// into the results list, the task, startup and service pages' refreshes (which
// write their sections through the program's report log), the inventory, and
// system-tool lists the service refresh reloads.
#pragma once

#include <functional>
#include <string>

#include "app/shared_objects.h"
#include "reports/report_log_builder.h"
#include "scan/file_tests.h"

namespace norvane {

class MainWindowScan;

class MainWindowReportSteps : public ReportLogSteps {
 public:
  // refreshTasks, refreshStartup and refreshServices are the pages' "Refresh".
  MainWindowReportSteps(SharedObjects& shared, MainWindowScan& scan, std::function<void()> refreshTasks, std::function<void()> refreshStartup,
                        std::function<void()> refreshServices);

  ReportHead Head() override;
  void ScanInLogMode() override;
  void RefreshProcesses() override { refreshTasks_(); }
  void RefreshStartupBaseline() override { refreshStartup_(); }
  void RefreshServices() override { refreshServices_(); }
  void BuildInventory() override;
  const FileInventory& Inventory() override { return shared_.inventory; }
  const SystemToolLists& Lists() override { return shared_.systemTools.Lists(); }
  FilePresence& Presence() override { return presence_; }

 private:
  SharedObjects& shared_;
  MainWindowScan& scan_;
  std::function<void()> refreshTasks_;
  std::function<void()> refreshStartup_;
  std::function<void()> refreshServices_;
  SystemFilePresence presence_;
};

}  // namespace norvane
