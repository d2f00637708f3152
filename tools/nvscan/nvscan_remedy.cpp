/*
 * Carries out what was asked after a scan: copying the alerted files into the quarantine, cleaning
 * them, or both. Copying runs first because cleaning deletes files, and it leaves behind two sets
 * of paths that have no copy. Cleaning consults these sets and leaves such files alone. Each step
 * prints its progress through the sink and ends with one summary line. The result is false when a
 * file could not be kept or the cleaning was aborted, which the main program turns into exit code
 * 2.
 */
#include "nvscan_remedy.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "ignore/ignore_lists.h"
#include "platform/settings.h"
#include "platform/file_system.h"
#include "quarantine/quarantine_store.h"
#include "remedy/fix_alerts.h"
#include "remedy/live_remedy_machine.h"
#include "remedy/quarantine_alerts.h"
#include "scan/scan_state.h"
#include "systools/startup_baseline.h"

namespace norvane {

// A run of line breaks becomes a single space, so "a\r\n\r\nb" gives "a b". The flag remembers
// whether the previous character was a break.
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

// Joins the text into one line first, so that each message takes exactly one line of the output.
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

// "2 x The file cannot be read!, 1 x ...", each reason once.
std::string NotKeptText(const std::vector<NotKeptFile>& files, const MessageTexts& texts) {
  // Counts by the reason's text, so reasons that read the same share one count; the map puts them
  // in sorted order.
  std::map<std::string, int> reasons;
  for (const NotKeptFile& file : files) ++reasons[NotKeptReasonText(texts, file.reason)];
  std::string text;
  for (const auto& [reason, count] : reasons) text += (text.empty() ? "" : ", ") + std::to_string(count) + " x " + reason;
  return text;
}

}  // namespace

bool RunNvscanRemedies(const NvscanRemedyRequest& request, ScanState& state, const MessageTexts& texts,
                       std::FILE* out, std::FILE* err) {
  ConsoleRemedySink sink(out);
  // Either step can turn this false, but the first does not stop the second: cleaning still runs
  // for the files that do have a copy.
  bool complete = true;
  // With --quarantine, what has no copy there is not deleted.
  std::set<std::string> couldNotKeep, notCopied;

  if (request.quarantine) {
    const Settings settings = LoadSettings(request.programFolder + kSettingsFileName);
    QuarantineStore store(request.programFolder, settings.quarantinePassword);
    // This step gets the store and no baseline; the cleaning step below makes its own machine with
    // the baseline and no store.
    LiveRemedyMachine machine("", &store);
    const QuarantineAlertsSummary summary = QuarantineAlerts(state, texts, machine, sink).Run();
    std::string line = "quarantined " + std::to_string(summary.added) + " of " + std::to_string(summary.attempted) +
                       " files";
    if (summary.alreadyInQuarantine > 0) line += ", " + std::to_string(summary.alreadyInQuarantine) + " kept earlier";
    if (!summary.notKept.empty()) {
      line += ", " + std::to_string(summary.notKept.size()) + " could not be kept (" +
              NotKeptText(summary.notKept, texts) + ")";
    }
    if (!summary.lockedNotCopied.empty()) {
      line += ", " + std::to_string(summary.lockedNotCopied.size()) + " name-pattern finds not copied";
    }
    PrintLine(out, line);
    for (const NotKeptFile& file : summary.notKept) couldNotKeep.insert(file.path);
    notCopied.insert(summary.lockedNotCopied.begin(), summary.lockedNotCopied.end());
    // Name-pattern finds that were not copied are left out of this: they are reported, but do not
    // make the work incomplete.
    if (!couldNotKeep.empty()) complete = false;
  }

  if (request.fix) {
    const std::string baseline = request.programFolder + kStartupBaselineFileName;
    // A warning only; the files and folders are still cleaned.
    if (!FileExists(baseline)) {
      PrintLine(err, "nvscan: " + baseline + " is missing; no autostart value will be removed");
    }
    LiveRemedyMachine machine(baseline);
    IgnoreLists ignoreLists;
    const std::string ignoreListPath = request.programFolder + kRegIgnoreListName;
    if (request.honourIgnoreList && FileExists(ignoreListPath)) {
      if (!ignoreLists.LoadRegIgnoreList(ignoreListPath))
        PrintLine(err, "nvscan: " + ignoreListPath + " is damaged; only its entries before the damage are honoured");
      // The machine is given the list's address, so ignoreLists is declared outside this block to
      // be there still when the cleaning runs.
      machine.SetRegIgnoreList(&ignoreLists.RegIgnoreEntries());
    }
    FixAlerts fix(state, texts, machine, sink);
    // Has to be set before Run. Without --quarantine both sets are empty and no file is held back.
    // Paths are compared as exact text, so they must be spelled as the quarantine step reported
    // them.
    fix.leaveAlone = [&](const std::string& path) { return couldNotKeep.count(path) || notCopied.count(path); };
    const FixSummary summary = fix.Run();
    const int failed = static_cast<int>(summary.failedFiles.size() + summary.failedFolders.size());
    std::string line = "cleaned " + std::to_string(summary.cleanedCount) + ", failed " + std::to_string(failed);
    if (!summary.leftFiles.empty()) {
      // Splits the files left alone by cause: those in notCopied are pattern finds, the rest
      // failed to be kept. With 5 left and 2 of them in notCopied, the line says "3 could not be
      // kept, 2 name-pattern finds, never copied".
      const auto patternFinds = std::count_if(summary.leftFiles.begin(), summary.leftFiles.end(),
                                              [&](const std::string& path) { return notCopied.count(path) > 0; });
      const auto failures = static_cast<long>(summary.leftFiles.size()) - patternFinds;
      std::vector<std::string> why;
      if (failures > 0) why.push_back(std::to_string(failures) + " could not be kept");
      if (patternFinds > 0) why.push_back(std::to_string(patternFinds) + " name-pattern finds, never copied");
      // why[0] exists because leftFiles is not empty here, so at least one of the two counts is
      // above zero.
      line += ", left " + std::to_string(summary.leftFiles.size()) + " without a copy in the quarantine (" + why[0] +
              (why.size() > 1 ? ", " + why[1] : "") + ")";
    }
    if (!summary.protectedFiles.empty()) {
      line += ", " + std::to_string(summary.protectedFiles.size()) + " protected system files not touched";
    }
    PrintLine(out, line);
    if (summary.aborted) complete = false;
  }
  return complete;
}

}  // namespace norvane
