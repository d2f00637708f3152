// The benchmarks' machine state under Wine, and what their timings share.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "bench_database.h"
#include "planted_machine.h"
#include "scan/scan_sink.h"

namespace norvane {

// Starts the helper programs under threat names and plants the hit files of a
// database of that many records (below planted's root and the Windows folder's
// Temp\nvbench, which is emptied first); answers the database's plan.
BenchPlan PlantBenchMachine(PlantedMachine& planted, int records);
// Removes what PlantBenchMachine planted outside planted's root.
void RemoveBenchWindowsFiles();

// Takes in a scan's reports and shows nothing.
class QuietSink : public ScanSink {
 public:
  void LogLine(const std::string&) override {}
  void StatusText(const std::string&) override {}
  int AddRow(const std::string&, bool) override { return rows++; }
  void EndOfScan(const ScanSummary&) override {}
  int rows = 0;
};

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }
double Median(std::vector<double> values);
// 50000 as "50,000", for the table's work column.
std::string GroupedThousands(int number);

}  // namespace norvane
