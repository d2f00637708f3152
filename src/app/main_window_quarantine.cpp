#include "app/main_window_quarantine.h"

#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/main_window_fix.h"
#include "remedy/live_remedy_machine.h"
#include "remedy/quarantine_alerts.h"

namespace norvane {

MainWindowQuarantine::MainWindowQuarantine(TForm1& form, SharedObjects& shared, MainWindowFix& fix)
    : form_(form), shared_(shared), fix_(fix) {}

void MainWindowQuarantine::Run() {
  if (!AskAddToQuarantine(shared_.texts, fix_)) return;
  LiveRemedyMachine machine("", &shared_.quarantine);
  const QuarantineAlertsSummary summary = QuarantineAlerts(shared_.scan, shared_.texts, machine, fix_).Run();
  // Files not kept have their rows unticked; those without a row would be
  // cleaned whatever the ticks, so the fix that follows leaves them.
  std::vector<std::string> rowless;
  for (const NotKeptFile& file : summary.notKept) {
    if (file.row == -1) rowless.push_back(file.path);
  }
  fix_.LeaveAloneInNextFix(std::move(rowless));
  // The copies are kept; now the user decides whether to clean.
  form_.Button2Click();
}

}  // namespace norvane
