// A scan sink that keeps everything the scan reports, in order. Portable, so
// the engine's tests with a fake machine use it natively too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scan/scan_sink.h"

namespace norvane {

class RecordingSink : public ScanSink {
 public:
  void BeginScan() override { ++begins; }
  void LogLine(const std::string& line) override { log.push_back(line); }
  void StatusText(const std::string& text) override { statuses.push_back(text); }
  int AddRow(const std::string& text, bool isTicked) override {
    rows.push_back(text);
    ticked.push_back(isTicked);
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
  std::vector<bool> ticked;
  ScanSummary ended;
  std::function<void()> onPump;
};

}  // namespace norvane
