// The quick scan as the main window runs it: the question first, then the scan
// engine reports into the results list (List1), the scan log memo (Memo2) and
// status panel 0, and the end of the scan shows its message boxes. The window
// catches up with the scan on a clock, about ten times a second (less often
// when the display is slow, so that catching up takes at most a tenth of the
// time) and at the end, never per record or per finding: the latest status text and the new log lines
// and rows are shown together, then pending messages are handled.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/shared_objects.h"
#include "locations/scan_folder_rows.h"
#include "scan/inventory_builder.h"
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
  // Shows the full scan window, offered after a scan that found something.
  std::function<void()> showFullScan;
  // The file inventory's sources after the running processes, in their order
  // ("RegRun ", "Startup ", "Service ", "System.ini ", "Clsid ").
  std::vector<InventorySource*> laterInventorySources;

  // "Quick scan": asks whether to scan; on Yes runs the scan, of every record
  // or only of those whose folder rows are among onlyRows.
  void Run(const ScanFolderRowSet* onlyRows = nullptr);
  // The scan itself, without the question.
  ScanSummary Scan(const ScanFolderRowSet* onlyRows = nullptr);
  // The scan in log mode, inside the full report log: its findings go to log
  // (while it is in progress), the rows to the results list, no box is shown.
  // An inventory that was never built is built first.
  void ScanForLog(ReportLog& log);
  // Refills the file inventory from its sources; each path is shown in status
  // panel 0 and given to showInventoryPath.
  void BuildInventory();
  // Also shows the inventory builder's paths (the Report Manager's status bar).
  std::function<void(const std::string& path)> showInventoryPath;
  // How the last scan ended (records checked, counts, whether it was aborted).
  const ScanSummary& LastSummary() const { return lastSummary_; }

  // Where the last scan's time went besides the records (benchmarks).
  struct Costs {
    std::chrono::steady_clock::duration serviceRefreshTime{};
    std::chrono::steady_clock::duration inventoryTime{};
    int catchUps = 0;
    std::chrono::steady_clock::duration catchUpTime{};  // rows, log lines, status, messages
    LiveScanMachine::Costs machine;
  };
  Costs LastCosts() {
    return {serviceRefreshTime_, inventoryTime_, catchUps_, catchUpTime_, machine_.CurrentCosts()};
  }

  void ClearResults() override;
  void BeginScan() override;
  void LogLine(const std::string& line) override;
  void StatusText(const std::string& text) override;
  int AddRow(const std::string& text, bool ticked) override;
  void ReportLine(const std::string& line) override;
  void EndOfScan(const ScanSummary& summary) override;
  void PumpMessages() override;

 private:
  int Ask(const std::string& text, const std::string& title, unsigned style);
  // Shows the latest status text and the log lines and rows found since the
  // last time.
  void ShowPending();

  TForm1& form_;
  SharedObjects& shared_;
  LiveScanMachine machine_;
  ScanSummary lastSummary_;
  // Set while a log-mode scan writes into the report log.
  ReportLog* reportLog_ = nullptr;
  // The "Scanning..." row is there: rows are counted without it.
  bool placeholderRow_ = false;
  // What waits for the window's next catching up; all of it is shown when the
  // scan ends. (The scan log in shared_ is always whole.)
  std::string pendingStatus_;
  bool statusPending_ = false;
  std::vector<std::string> pendingLog_;
  struct PendingRow {
    std::string text;
    bool ticked;
  };
  std::vector<PendingRow> pendingRows_;
  ui::IntervalClock catchUpClock_;
  std::chrono::steady_clock::duration serviceRefreshTime_{};
  std::chrono::steady_clock::duration inventoryTime_{};
  int catchUps_ = 0;
  std::chrono::steady_clock::duration catchUpTime_{};
};

}  // namespace norvane
