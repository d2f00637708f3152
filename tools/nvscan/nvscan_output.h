// What nvscan prints: the alerts as tab-separated lines or as readable text,
// and the scan log it collected through its sink.
#pragma once

#include <string>
#include <vector>

#include "scan/alert_list.h"
#include "scan/full_scan.h"
#include "scan/scan_sink.h"

namespace norvane {

// Collects the scan log; a console has no rows, status bar or boxes.
class ConsoleScanSink : public ScanSink {
 public:
  void LogLine(const std::string& line) override { log.push_back(line); }
  void StatusText(const std::string&) override {}
  int AddRow(const std::string&, bool) override { return rows++; }
  void EndOfScan(const ScanSummary& finished) override { summary = finished; }

  std::vector<std::string> log;
  int rows = 0;
  ScanSummary summary;
};

// The full scan's log lines join the quick scan's log.
class ConsoleFullScanSink : public FullScanSink {
 public:
  explicit ConsoleFullScanSink(std::vector<std::string>& log) : log_(log) {}
  void LogLine(const std::string& line) override { log_.push_back(line); }
  void StatusText(const std::string&) override {}
  void EndOfFullScan(const FullScanSummary&) override {}

 private:
  std::vector<std::string>& log_;
};

// "Full scan of C:\ D:\: N files checked, M copies found." and, when some
// were, the count of paths too long to reach.
std::string FullScanText(const std::vector<std::string>& roots, const FullScanSummary& summary);

// A field of a tab-separated line: tabs and line breaks become spaces, so
// that every line keeps its fields.
std::string TsvField(const std::string& text);

// kind, VirusName, Path, MD5 text (empty for folders), database line; one
// alert per line. Tabs and line breaks inside a field become spaces, so every
// line keeps its five fields.
std::string AlertsAsTsv(const std::vector<TFileList>& alerts);

// The alerts, the end box's text, any further lines (the full scan's), then
// the scan log.
std::string AlertsAsText(const std::vector<TFileList>& alerts, const ScanSummary& summary,
                         const std::vector<std::string>& log, const std::string& moreLines = {});

}  // namespace norvane
