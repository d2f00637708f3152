// The full scan as the main window runs it, after the full scan window closed:
// the engine's lines go into the scan log memo beside the quick scan's, its
// progress into status panel 0, and its end restores the scan page's buttons
// and, unless aborted, counts what was found in the "Alert" box. Abort on the
// scan page stops it as it stops the quick scan.
#pragma once

#include <string>

#include "app/shared_objects.h"
#include "scan/full_scan.h"
#include "scan/live_full_scan_machine.h"

namespace norvane {

class TForm1;

class MainWindowFullScan : public FullScanSink {
 public:
  MainWindowFullScan(TForm1& form, SharedObjects& shared);

  // Walks the drives of the list ("C:\\;D:\\;") for copies of the alerted files.
  FullScanSummary Run(const std::string& driveList);

  void BeginFullScan() override;
  void LogLine(const std::string& line) override;
  void StatusText(const std::string& text) override;
  void PumpMessages() override;
  void EndOfFullScan(const FullScanSummary& summary) override;

 private:
  TForm1& form_;
  SharedObjects& shared_;
  LiveFullScanMachine machine_;
};

}  // namespace norvane
