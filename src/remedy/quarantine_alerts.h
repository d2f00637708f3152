// Adding a scan's alerts to the quarantine: a coded copy of every alerted file
// that is to be cleaned, taken before the fix deletes it. Folders are never
// copied; "lock:" alerts only have their programs ended. Reports through a
// RemedySink; the fix question that follows belongs to the caller.
#pragma once

#include <functional>
#include <string>

#include "remedy/remedy_sink.h"

namespace norvane {

class MessageTexts;
class QuarantineStore;
struct ScanState;
struct TFileList;

struct QuarantineAlertsSummary {
  int added = 0;                // copies made in this run: the count the box reports
  int attempted = 0;            // present files handed to the store
  int alreadyInQuarantine = 0;  // paths a copy was kept of earlier
  // Files the store could neither copy nor already held: nothing of them is
  // kept, so cleaning them loses them.
  int notKept = 0;
  int lockedSkipped = 0;        // "lock:" alerts: programs ended, nothing copied
  bool indexUnreadable = false; // "Quarantine.info" exists but cannot be read
  bool aborted = false;
};

class QuarantineAlerts {
 public:
  QuarantineAlerts(ScanState& state, const MessageTexts& texts, QuarantineStore& store, RemedySink& sink);

  // The start time as log lines show it; the system's long time format unless set.
  std::function<std::string()> timeText;
  // Ends the running programs with a file name; the system's unless set.
  std::function<void(const std::string& fileName)> terminateByFileName;

  // Copies the alerts to be cleaned, logs each, shows the count box and leaves
  // the Fix button enabled. Asks nothing.
  QuarantineAlertsSummary Run();

 private:
  void AddAlert(const TFileList& alert, QuarantineAlertsSummary& summary);
  void Log(const std::string& text);

  ScanState& state_;
  const MessageTexts& texts_;
  QuarantineStore& store_;
  RemedySink& sink_;
  std::string start_;
};

// The window's question before the run: "Do you want to add selected alerts in
// Quarantine?" titled "Question".
bool AskAddToQuarantine(const MessageTexts& texts, RemedySink& sink);

}  // namespace norvane
