#include "app/main_window_quarantine.h"

#include "app/main_window.h"
#include "remedy/quarantine_alerts.h"

namespace norvane {

MainWindowQuarantine::MainWindowQuarantine(TForm1& form, SharedObjects& shared, RemedySink& sink)
    : form_(form), shared_(shared), sink_(sink) {}

void MainWindowQuarantine::Run() {
  if (!AskAddToQuarantine(shared_.texts, sink_)) return;
  QuarantineAlerts(shared_.scan, shared_.texts, shared_.quarantine, sink_).Run();
  // The copies are kept; now the user decides whether to clean.
  form_.Button2Click();
}

}  // namespace norvane
