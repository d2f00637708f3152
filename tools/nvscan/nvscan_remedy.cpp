#include "nvscan_remedy.h"

#include <windows.h>

#include "app/settings.h"
#include "quarantine/quarantine_store.h"
#include "remedy/fix_alerts.h"
#include "remedy/quarantine_alerts.h"
#include "scan/scan_state.h"
#include "systools/startup_baseline.h"

namespace norvane {

std::string OneLine(const std::string& text) {
  std::string line;
  bool lastWasBreak = false;
  for (char c : text) {
    const bool isBreak = c == '\r' || c == '\n';
    if (!isBreak) {
      line += c;
    } else if (!lastWasBreak) {
      line += ' ';
    }
    lastWasBreak = isBreak;
  }
  return line;
}

void ConsoleRemedySink::Print(const std::string& text) {
  const std::string line = OneLine(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

namespace {

void PrintLine(std::FILE* file, const std::string& text) {
  std::fprintf(file, "%s\n", text.c_str());
  std::fflush(file);
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool RunNvscanRemedies(const NvscanRemedyRequest& request, ScanState& state, const MessageTexts& texts,
                       std::FILE* out, std::FILE* err) {
  ConsoleRemedySink sink(out);
  bool complete = true;
  int notKept = 0;

  if (request.quarantine) {
    const Settings settings = LoadSettings(request.programFolder + kSettingsFileName);
    QuarantineStore store(request.programFolder, settings.quarantinePassword);
    const QuarantineAlertsSummary summary = QuarantineAlerts(state, texts, store, sink).Run();
    std::string line = "quarantined " + std::to_string(summary.added) + " of " + std::to_string(summary.attempted) +
                       " files";
    if (summary.alreadyInQuarantine > 0) line += ", " + std::to_string(summary.alreadyInQuarantine) + " kept earlier";
    if (summary.notKept > 0) line += ", " + std::to_string(summary.notKept) + " could not be kept";
    if (summary.lockedSkipped > 0) line += ", " + std::to_string(summary.lockedSkipped) + " name-pattern finds not copied";
    PrintLine(out, line);
    if (summary.indexUnreadable) PrintLine(err, "nvscan: " + store.IndexPath() + " cannot be read");
    notKept = summary.notKept;
    if (notKept > 0) complete = false;
  }

  if (request.fix && notKept > 0) {
    // The copy was asked for so that cleaning loses nothing: without it no
    // file is deleted.
    PrintLine(err, "nvscan: not fixing: " + std::to_string(notKept) +
                       " alerted files could not be copied into the quarantine");
  } else if (request.fix) {
    const std::string baseline = request.programFolder + kStartupBaselineFileName;
    if (!FileExists(baseline)) {
      PrintLine(err, "nvscan: " + baseline + " is missing; no autostart value will be removed");
    }
    FixAlerts fix(state, texts, sink);
    fix.removeAutostartValues = [baseline](const std::string& path) {
      return RemoveAutostartValuesFor(baseline, path);
    };
    const FixSummary summary = fix.Run();
    const int failed = static_cast<int>(summary.failedFiles.size() + summary.failedFolders.size());
    PrintLine(out, "cleaned " + std::to_string(summary.cleanedCount) + ", failed " + std::to_string(failed));
    if (summary.aborted) complete = false;
  }
  return complete;
}

}  // namespace norvane
