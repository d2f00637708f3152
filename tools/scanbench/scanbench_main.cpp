// scanbench [records [kind]]: times the quick scan, in report-only mode, over a
// generated database of every record kind (50,000 records by default) with a
// few hundred planted hits and about twenty helper programs running, against
// a bare GetFileAttributesA loop over the same candidate paths. Prints both
// times and their ratio. Run it through scripts/bench-scan, in a throwaway
// Wine prefix.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "bench_database.h"
#include "bench_machine.h"
#include "database/database_stream.h"
#include "planted_machine.h"
#include "scan/file_inventory.h"
#include "scan/inventory_builder.h"
#include "scan/file_tests.h"
#include "scan/live_scan_machine.h"
#include "base/path_text.h"
#include "scan/quick_scan.h"
#include "locations/system_folders.h"

namespace norvane {
namespace {

// Passes every question on and keeps the paths whose presence was asked, and
// the folders of the patterns listed: the baseline asks about exactly these.
class ProbeRecorder : public ScanMachine {
 public:
  explicit ProbeRecorder(ScanMachine& inner) : inner_(inner) {}
  void BeginScan() override { inner_.BeginScan(); }
  SystemFolders Folders() override { return inner_.Folders(); }
  std::string ExpandPlaceholders(const std::string& t) override { return inner_.ExpandPlaceholders(t); }
  bool FilePresent(const std::string& p) override {
    probes.push_back(p);
    return inner_.FilePresent(p);
  }
  bool FolderPresent(const std::string& p) override {
    probes.push_back(p);
    return inner_.FolderPresent(p);
  }
  std::string FileMd5Text(const std::string& p) override { return inner_.FileMd5Text(p); }
  std::int32_t FileSize(const std::string& p) override { return inner_.FileSize(p); }
  std::string WildcardListing(const std::string& p) override {
    probes.push_back(FolderOf(p));  // the least a listing must ask: is the folder there
    return inner_.WildcardListing(p);
  }
  std::vector<FolderEntry> ListFolder(const std::string& f) override { return inner_.ListFolder(f); }
  std::string NormalisePath(const std::string& t) override { return inner_.NormalisePath(t); }
  std::string FindRunningProgram(const std::string& f) override { return inner_.FindRunningProgram(f); }
  void TerminateByFileName(const std::string& n) override { inner_.TerminateByFileName(n); }
  bool IsProtectedFile(const std::string& p) override { return inner_.IsProtectedFile(p); }
  bool IsProtectedFolder(const std::string& p) override { return inner_.IsProtectedFolder(p); }
  std::string TimeText() override { return inner_.TimeText(); }

  std::vector<std::string> probes;

 private:
  ScanMachine& inner_;
};

int Run(int records, const std::string& onlyKind) {
  PlantedMachine planted("nvbench");
  const BenchPlan plan = PlantBenchMachine(planted, records);
  const std::string text = BenchDatabaseText(plan, onlyKind);
  DatabaseStream database;
  database.Assign(std::vector<std::uint8_t>(text.begin(), text.end()));

  MessageTexts texts;
  texts.AssignDefaults();
  FolderOverrides overrides;
  LiveScanMachine live(overrides);
  FileInventory inventory(CompareAsSystemIgnoringCase);
  ScanState state;

  const auto scan = [&](ScanMachine& machine, ScanSummary& summary) {
    QuietSink sink;
    QuickScanOptions options;
    options.reportOnly = true;
    options.prepare = [&] {
      ProcessInventorySource processes(live.Processes());
      BuildFileInventory(inventory, {&processes});
    };
    const auto start = std::chrono::steady_clock::now();
    summary = QuickScan(database, inventory, state, texts, machine, sink).Run(options);
    return Seconds(std::chrono::steady_clock::now() - start);
  };

  ProbeRecorder recorder(live);
  ScanSummary summary;
  scan(recorder, summary);  // warms the file system's caches and collects the candidate paths
  const std::vector<std::string>& probes = recorder.probes;

  std::vector<double> scanTimes, baselineTimes;
  volatile DWORD sink = 0;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& path : probes) sink = sink + GetFileAttributesA(path.c_str());
    baselineTimes.push_back(Seconds(std::chrono::steady_clock::now() - start));
    scanTimes.push_back(scan(live, summary));
  }
  const double scanTime = Median(scanTimes);
  const double baselineTime = Median(baselineTimes);

  std::printf("records:            %d (planted hits %d, %zu helper programs running)\n", summary.recordCount,
              plan.plantedHits, plan.programs.size());
  std::printf("findings:           %d rows, %zu alerts, %d found\n", summary.rowCount, state.alerts.Size(),
              summary.foundCount);
  std::printf("candidate paths:    %zu\n", probes.size());
  std::printf("quick scan:         %.3f s (report-only, median of 3: %.3f %.3f %.3f)\n", scanTime, scanTimes[0],
              scanTimes[1], scanTimes[2]);
  std::printf("GetFileAttributesA: %.3f s (median of 3: %.3f %.3f %.3f)\n", baselineTime, baselineTimes[0],
              baselineTimes[1], baselineTimes[2]);
  std::printf("ratio:              %.2f (target <= 0.50)\n", scanTime / baselineTime);
  std::printf("bench-row: Quick scan, %s records|%.3f|%.3f|%.2f|<= 0.5\n", GroupedThousands(summary.recordCount).c_str(),
              scanTime, baselineTime, scanTime / baselineTime);
  std::fflush(stdout);

  RemoveBenchWindowsFiles();
  return summary.outcome == ScanOutcome::ThreatsFound ? 0 : 1;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 50000;
  // A second argument picks one kind (Plain, NoLookup, Folder, Place, Stem,
  // Frag, Twin, Wild, Range, Md5, Running), to see where the time goes.
  const std::string onlyKind = argc > 2 ? argv[2] : "";
  try {
    return norvane::Run(records > 0 ? records : 50000, onlyKind);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scanbench: %s\n", e.what());
    return 2;
  }
}
