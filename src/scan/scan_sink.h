// How the quick scan reports: the main window shows it in its results list,
// scan log memo, status bar and message boxes; nvscan prints it; the report
// log writes it. The engine never talks to a window itself.
#pragma once

#include <string>

namespace norvane {

enum class ScanOutcome {
  Clean,                // every record was checked and nothing was found
  ThreatsFound,         // at least one record gave a hit
  DatabaseUnavailable,  // the database did not load or holds no record: nothing was scanned
  Aborted,              // stopped before every record was checked, nothing found so far
};

struct ScanSummary {
  ScanOutcome outcome = ScanOutcome::Clean;
  bool aborted = false;  // stopped before every record was checked
  int foundCount = 0;    // files and folders counted as found, files inside infected folders included
  int rowCount = 0;      // results rows added: one per primary alert
  int recordCount = 0;   // database records checked to their end
  int totalRecords = 0;  // records in the database; counted only when the scan was aborted
  // The end-of-scan message box.
  std::string boxTitle;
  std::string boxText;
  // After a clean scan, when the update list allows it: ask whether to send
  // the log file (the question's title and text).
  bool askLogUpload = false;
  std::string uploadTitle;
  std::string uploadQuestion;
  // "Scan process finished." or "Scan process aborted." for the status bar.
  std::string statusText;
  // When aborted: how far the scan got ("Scan aborted! Database records
  // checked: N of M"), for the log, the box and the results list.
  std::string abortedText;
};

class ScanSink {
 public:
  virtual ~ScanSink() = default;

  // Before anything else, in every mode: empty the results list and the memo.
  virtual void ClearResults() {}
  // Then, except in log mode: show the scan is running, disable what would
  // start another.
  virtual void BeginScan() {}
  // A line of the scan log memo.
  virtual void LogLine(const std::string& line) = 0;
  // The first panel of the status bar.
  virtual void StatusText(const std::string& text) = 0;
  // Adds a results row, ticked or not; answers the index the row has once the
  // scan has ended (that is, not counting a "Scanning..." placeholder row).
  virtual int AddRow(const std::string& text, bool ticked) = 0;
  // Log mode only: a line of the report log's findings section.
  virtual void ReportLine(const std::string& /*line*/) {}
  // The scan is over (not called in log mode).
  virtual void EndOfScan(const ScanSummary& summary) = 0;
  // Between steps, so a window stays responsive and Abort can be pressed.
  virtual void PumpMessages() {}
};

}  // namespace norvane
