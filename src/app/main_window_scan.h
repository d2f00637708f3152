// The quick scan as the main window runs it: the question first, then the scan
// engine reports into the results list (List1), the scan log memo (Memo2) and
// status panel 0, and the end of the scan shows its message boxes. Status
// texts and pending messages are handled on a clock, a few times a second,
// never per record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/shared_objects.h"
#include "reports/inventory_builder.h"
#include "scan/live_scan_machine.h"
#include "scan/scan_sink.h"
#include "ui/interval_clock.h"

namespace norvane {

class TForm1;

class MainWindowScan : public ScanSink {
 public:
  MainWindowScan(TForm1& form, SharedObjects& shared);

  // Refreshes the service page before the file inventory is rebuilt.
  std::function<void()> refreshServices;
  // The log upload, offered after a clean scan when the update list allows it.
  std::function<void()> uploadLog;
  // The file inventory's sources after the running processes, in their order
  // ("RegRun ", "Startup ", "Service ", "System.ini ", "Clsid ").
  std::vector<InventorySource*> laterInventorySources;

  // "Quick scan": asks whether to scan; on Yes runs the scan.
  void Run();
  // The scan itself, without the question.
  ScanSummary Scan();
  // How the last scan ended (records checked, counts, whether it was aborted).
  const ScanSummary& LastSummary() const { return lastSummary_; }

  void BeginScan() override;
  void LogLine(const std::string& line) override;
  void StatusText(const std::string& text) override;
  int AddRow(const std::string& text, bool ticked) override;
  void EndOfScan(const ScanSummary& summary) override;
  void PumpMessages() override;

 private:
  int Ask(const std::string& text, const std::string& title, unsigned style);
  void BuildInventory();
  void ShowPendingStatus();

  TForm1& form_;
  SharedObjects& shared_;
  LiveScanMachine machine_;
  ScanSummary lastSummary_;
  // The latest status text waits for its turn on the status clock; the last
  // one is shown when the scan ends.
  std::string pendingStatus_;
  bool statusPending_ = false;
  ui::IntervalClock statusClock_;
  ui::IntervalClock pumpClock_;
};

}  // namespace norvane
