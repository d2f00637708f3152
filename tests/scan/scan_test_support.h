// The pieces a quick scan test puts together: a recording sink, the live
// machine with a fixed clock, and a database image built from lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "database/database_stream.h"
#include "scan/live_scan_machine.h"
#include "scan/scan_sink.h"

namespace norvane {

// Keeps everything the scan reports, in order.
class RecordingSink : public ScanSink {
 public:
  void BeginScan() override { ++begins; }
  void LogLine(const std::string& line) override { log.push_back(line); }
  void StatusText(const std::string& text) override { statuses.push_back(text); }
  int AddRow(const std::string& text) override {
    rows.push_back(text);
    return static_cast<int>(rows.size()) - 1;
  }
  void ReportLine(const std::string& line) override { report.push_back(line); }
  void EndOfScan(const ScanSummary& summary) override {
    ended = summary;
    ++ends;
  }
  void PumpMessages() override {
    ++pumps;
    if (onPump) onPump();
  }

  int begins = 0;
  int ends = 0;
  int pumps = 0;
  std::vector<std::string> log, statuses, rows, report;
  ScanSummary ended;
  std::function<void()> onPump;
};

// The real machine; only the clock is fixed, so log lines can be compared.
class FixedClockMachine : public LiveScanMachine {
 public:
  using LiveScanMachine::LiveScanMachine;
  std::string TimeText() override { return "12:00:00"; }
};

// A 33-character header, the lines, and the terminator.
std::string DatabaseText(const std::vector<std::string>& lines);
DatabaseStream DatabaseOf(const std::vector<std::string>& lines);

}  // namespace norvane
