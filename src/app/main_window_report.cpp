/*
 * Gives the report builder its head and passes the scan and inventory steps on to the main
 * window's scanner. The page refreshes come in as callbacks, so this class needs no page types.
 */
#include "app/main_window_report.h"

#include "app/main_window_scan.h"
#include "platform/local_time_text.h"
#include "platform/system_info.h"

namespace norvane {

MainWindowReportSteps::MainWindowReportSteps(SharedObjects& shared, MainWindowScan& scan,
                                             std::function<void()> refreshTasks,
                                             std::function<void()> refreshStartup,
                                             std::function<void()> refreshServices)
    : shared_(shared),
      scan_(scan),
      refreshTasks_(std::move(refreshTasks)),
      refreshStartup_(std::move(refreshStartup)),
      refreshServices_(std::move(refreshServices)) {}

ReportHead MainWindowReportSteps::Head() {
  const Settings& settings = shared_.settings;
  return {ShortDateText(), LongTimeText(), SystemName(),
          {settings.reportAuthor, settings.reportWeb, settings.reportEmail}};
}

// The scanner fills an empty inventory first, and it writes findings to this log only while the
// log is in progress.
void MainWindowReportSteps::ScanInLogMode() { scan_.ScanForLog(shared_.reportLog); }

void MainWindowReportSteps::BuildInventory() { scan_.BuildInventory(); }

}  // namespace norvane
