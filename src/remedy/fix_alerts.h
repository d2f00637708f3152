// The fix: cleans the alerts of the last scan. Pass 1 deletes the files (the
// ticked primary alerts and every alert without a row), ending the programs
// that run under their names, retrying for a few seconds and removing the
// autostart values that name them; pass 2 removes the infected folders, last
// alert first so that subfolders go before their parents. It acts through a
// RemedyMachine, reports through a RemedySink and knows no window.
//
//   LiveRemedyMachine machine(programFolder + kStartupBaselineFileName);
//   FixAlerts fix(shared.scan, shared.texts, machine, sink);
//   fix.uploadLog = [&] { ... };
//   FixSummary summary = fix.Run();
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "remedy/retry_clock.h"

namespace norvane {

class MessageTexts;
class RemedyMachine;
class RemedySink;
struct ScanState;
struct TFileList;

struct FixSummary {
  // Files and folders removed; a file that was already gone counts too.
  int cleanedCount = 0;
  // Files that survived their retries, and folders that could not be removed.
  std::vector<std::string> failedFiles;
  std::vector<std::string> failedFolders;
  // Files left in place because leaveAlone named them.
  std::vector<std::string> leftFiles;
  // Protected system files (scan/protected_places.h), left alone even when ticked.
  std::vector<std::string> protectedFiles;
  bool aborted = false;
};

class FixAlerts {
 public:
  FixAlerts(ScanState& state, const MessageTexts& texts, RemedyMachine& machine, RemedySink& sink);
  // The retry clock reads the machine through this object.
  FixAlerts(const FixAlerts&) = delete;
  FixAlerts& operator=(const FixAlerts&) = delete;
  // Uploads the log when the user agrees at the end of the fix (only offered
  // when the update list allows it).
  std::function<void()> uploadLog;
  // Files the fix must not delete although they are to be cleaned (copies the
  // quarantine could not keep): they are skipped as an unticked row is.
  std::function<bool(const std::string& path)> leaveAlone;

  FixSummary Run();

 private:
  enum class Step { Done, Aborted };

  Step FixFiles(const std::vector<TFileList>& alerts);
  Step FixFolders(const std::vector<TFileList>& alerts);
  // Deletes with retries; Aborted when the abort request came meanwhile.
  Step DeleteWithRetries(const std::string& path);
  // Stops the retry clock, tells the sink and answers the seconds it counted.
  double StopRetryClock();
  void FileCleaned(const TFileList& alert, bool primaryRow, int summaryLine);
  void FileFailed(const TFileList& alert, bool primaryRow, int summaryLine);
  void Finish();
  void Log(const std::string& text);

  ScanState& state_;
  const MessageTexts& texts_;
  RemedyMachine& machine_;
  RemedySink& sink_;
  // Every line of one fix carries the time it started.
  std::string startTime_;
  FixSummary summary_;
  RetryClock retryClock_;
};

// Seconds a file is retried before it counts as not cleaned.
inline constexpr double kFixRetrySeconds = 4.0;

}  // namespace norvane
