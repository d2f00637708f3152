// Builds the full report log: the head, the sections the user chose (written
// by the parts that own them, through the ReportLog), the tail, "Finished...".
// The steps that read the machine are the program's own (the main window's
// pages, or nvscan's lists), given through ReportLogSteps; the builder knows
// only their order and the flags that choose them.
#pragma once

#include <string>

#include "base/message_texts.h"
#include "reports/report_log.h"
#include "reports/report_log_text.h"
#include "scan/file_inventory.h"

namespace norvane {

// The Log Optimizer's four check boxes; all set at start.
struct ReportSections {
  bool infected = true;
  bool processes = true;
  bool startup = true;
  bool services = true;
};

// The report log is "Information.txt" in the program's folder.
inline constexpr const char* kReportLogFileName = "Information.txt";

class ReportLogSteps {
 public:
  virtual ~ReportLogSteps() = default;
  virtual ReportHead Head() = 0;
  // The quick scan in log mode: its findings go to the log while it is in progress.
  virtual void ScanInLogMode() = 0;
  // The task page's refresh, which writes the process section.
  virtual void RefreshProcesses() = 0;
  // The startup page's refresh, which writes the startup-baseline section.
  virtual void RefreshStartupBaseline() = 0;
  // The service page's refresh, which reloads every system-tool list.
  virtual void RefreshServices() = 0;
  virtual void BuildInventory() = 0;
  virtual const FileInventory& Inventory() = 0;
  virtual const SystemToolLists& Lists() = 0;
  virtual FilePresence& Presence() = 0;
};

// Writes the log into output through log (steps 4 to 13): log is in progress
// from the start; an abort clears its flag, and then every later section is
// skipped and only "Finished..." follows. False when it was aborted. Throws
// whatever a step or the output throws; log is ended either way.
bool WriteReportLog(ReportLog& log, ReportLogOutput& output, const ReportSections& sections,
                    const MessageTexts& texts, ReportLogSteps& steps);

struct ReportLogOutcome {
  bool written = false;   // the file is complete and in place
  bool aborted = false;   // the build was aborted: later sections are missing
  std::string error;      // why it was not written
};

// The whole build into the file at path: written beside it first and put in
// its place only when complete, so a failed build leaves the earlier file as
// it was. Never throws.
ReportLogOutcome BuildReportLogFile(const std::string& path, ReportLog& log, const ReportSections& sections,
                                    const MessageTexts& texts, ReportLogSteps& steps);

}  // namespace norvane
