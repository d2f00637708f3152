// Adding a scan's alerts to the quarantine: a coded copy of every alerted file
// that is to be cleaned, taken before the fix deletes it. Folders are never
// copied; "lock:" alerts only have their programs ended. Acts through a
// RemedyMachine and reports through a RemedySink; the fix question that
// follows belongs to the caller.
#pragma once

#include <string>
#include <vector>

#include "remedy/remedy_sink.h"

namespace norvane {

class MessageTexts;
class RemedyMachine;
struct ScanState;
struct TFileList;

// Why a file to be cleaned has no copy in the quarantine.
enum class NotKeptReason {
  QuarantineNotWritable,  // the quarantine folder or its index cannot be written
  IndexUnreadable,        // "Quarantine.info" exists but cannot be read
  FileUnreadable,         // the alerted file itself cannot be read
  EarlierCopyUnusable,    // an entry names the file, but its copy is gone or differs from it
};

struct NotKeptFile {
  std::string path;
  int row;  // its results row, or -1 when it has none (files in infected folders, full-scan finds)
  NotKeptReason reason;
};

struct QuarantineAlertsSummary {
  int added = 0;                // copies made in this run: the count the box reports
  int attempted = 0;            // present files handed to the store
  int alreadyInQuarantine = 0;  // files whose earlier copy is there and matches them
  // Files of which no copy is kept, so cleaning them loses them. Their rows
  // are unticked before the box.
  std::vector<NotKeptFile> notKept;
  // "lock:" alerts: their programs were ended, nothing copied.
  std::vector<std::string> lockedNotCopied;
  bool aborted = false;
};

class QuarantineAlerts {
 public:
  QuarantineAlerts(ScanState& state, const MessageTexts& texts, RemedyMachine& machine, RemedySink& sink);

  // Copies the alerts to be cleaned and logs each. The rows of files that could
  // not be kept are unticked, so the fix spares them unless the user ticks
  // them again; the count box says how many and why. Leaves the Fix button
  // enabled and asks nothing.
  QuarantineAlertsSummary Run();

 private:
  void AddAlert(const TFileList& alert, QuarantineAlertsSummary& summary);
  bool EarlierCopyKeeps(const std::string& path);
  void NotKept(const TFileList& alert, NotKeptReason reason, QuarantineAlertsSummary& summary);
  std::string CountBoxText(const QuarantineAlertsSummary& summary) const;
  void Log(const std::string& text);

  ScanState& state_;
  const MessageTexts& texts_;
  RemedyMachine& machine_;
  RemedySink& sink_;
  std::string start_;
};

// The window's question before the run: "Do you want to add selected alerts in
// Quarantine?" titled "Question".
bool AskAddToQuarantine(const MessageTexts& texts, RemedySink& sink);

// The reason as the log and the count box give it.
std::string NotKeptReasonText(const MessageTexts& texts, NotKeptReason reason);

}  // namespace norvane
