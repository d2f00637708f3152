// The quick scan: walks the threat database record by record, looks on the
// machine for each record's file, folder or MD5, ends running programs that
// belong to a hit, and collects the findings as alerts. It knows no window:
// it asks the machine through a ScanMachine and reports through a ScanSink.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <utility>

#include "database/database_stream.h"
#include "ignore/ignore_lists.h"
#include "locations/scan_folder_rows.h"
#include "scan/scan_machine.h"
#include "scan/scan_sink.h"
#include "scan/scan_state.h"

namespace norvane {

// A range record that would make more candidates than this is skipped.
inline constexpr std::uint64_t kMaxRangeCandidates = 100000;

class FileInventory;
class MessageTexts;
struct ThreatRecord;

struct QuickScanOptions {
  // Find and list only: end no process. (The scan itself never deletes.)
  bool reportOnly = false;
  // Inside the full report log: no preparation, findings also go to the
  // report log, no end-of-scan texts or boxes.
  bool logMode = false;
  // Refreshes the service lists and rebuilds the file inventory before the
  // records are read; may throw, which the scan reports and carries on.
  std::function<void()> prepare;
  // Files and folders the user wants left alone: a hit on one is not an
  // alert, ends no program and adds no summary line; the scan log names it.
  const std::vector<TFileIgnoreList>* ignoredFiles = nullptr;
  // Scan with Options: only the records whose folder rows are all among
  // these (scan/record_selection.h); every record when absent.
  const ScanFolderRowSet* onlyRows = nullptr;
};

class QuickScan {
 public:
  QuickScan(DatabaseStream& database, const FileInventory& inventory, ScanState& state, const MessageTexts& texts,
            ScanMachine& machine, ScanSink& sink);

  ScanSummary Run(const QuickScanOptions& options);

 private:
  struct Hit;
  class Patterns;

  bool DatabaseHasRecords(const SystemFolders& folders);
  int CountRecords(const SystemFolders& folders);
  void HandleRecord(const ThreatRecord& record);
  void HandleFolderRecord(const ThreatRecord& record);
  void TestPathWithPatterns(const std::string& path, const std::string& virusName, const std::string& display,
                            int line);
  void TestPath(const std::string& path, const std::string& virusName, const std::string& display, int line);
  void WalkInfectedFolder(const std::string& folder, const std::string& virusName, int line);
  std::string InventoryLookup(const std::string& text);
  // The MD5 text and size of a hit file, taken once per scan: a file that
  // several records name is read once.
  const std::pair<std::string, std::int32_t>& HitFacts(const std::string& path);
  void EndProcessesNamedLike(const std::string& path);
  // True, with a log line the first time, when the ignore list holds the path.
  bool Ignored(const std::string& path);
  void WriteReportHeaderOnce();
  void Log(const std::string& text);
  const std::string& Now();
  bool Aborted();
  ScanSummary Finish(ScanOutcome outcome);

  DatabaseStream& database_;
  const FileInventory& inventory_;
  ScanState& state_;
  const MessageTexts& texts_;
  ScanMachine& machine_;
  ScanSink& sink_;

  QuickScanOptions options_;
  int rowCount_ = 0;
  int recordCount_ = 0;   // records checked to their end
  int totalRecords_ = 0;  // counted only when the scan stopped before the database's end
  bool reportHeaderWritten_ = false;
  std::unordered_map<std::string, std::pair<std::string, std::int32_t>> hitFacts_;
  std::unordered_set<std::string> ignoredLogged_;
  // The time of a record is taken when the first line of that record needs it:
  // asking the system at every record costs more than a missing-file test.
  bool timeStale_ = true;
  std::string time_;
};

}  // namespace norvane
