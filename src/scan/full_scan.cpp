/*
 * Walks the chosen drives and reports files that are copies of files already alerted, judged by
 * equal size and then equal MD5. Run resets the walk's own data, WalkFolder recurses through the
 * folders, and CheckFile compares each file with the alerts grouped by size, so most of the cost
 * of hashing is spent only on files that share a size with an alert. Matches go through RecordCopy
 * into the shared ScanState and to the sink. An abort request in that state unwinds the recursion,
 * and Finish still writes the closing log lines and summary.
 */
#include "scan/full_scan.h"

#include "base/message_slots.h"
#include "base/message_texts.h"
#include "base/path_text.h"
#include "ignore/ignore_match.h"

namespace norvane {

using namespace message_slots;

std::vector<std::string> ParseDriveList(const std::string& text) {
  std::vector<std::string> roots;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) roots.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return roots;
}

// ParseDriveList reads this text back to the same list, provided no root is empty or holds ";".
std::string MakeDriveList(const std::vector<std::string>& roots) {
  std::string text;
  for (const std::string& root : roots) text += root + ";";
  return text;
}

FullScan::FullScan(ScanState& state, const MessageTexts& texts, FullScanMachine& machine, FullScanSink& sink)
    : state_(state), texts_(texts), machine_(machine), sink_(sink) {}

void FullScan::Log(const std::string& text) { sink_.LogLine(machine_.TimeText() + text); }

FullScanSummary FullScan::Run(const FullScanOptions& options) {
  options_ = options;
  alertsBySize_.clear();
  walkedFolders_.clear();
  identityAsked_.clear();
  foldersByStamp_.clear();
  filesSeen_ = 0;
  longPathsSkipped_ = 0;
  copiesFound_ = 0;
  stopped_ = false;
  paced_ = false;
  // The alerted files' sizes as they are now: a fix since the quick scan may
  // have deleted them.
  alertSizesStale_ = true;

  Log(texts_[kScanningPleaseWait]);
  sink_.BeginFullScan();
  for (std::string root : options_.driveRoots) {
    if (root.empty()) continue;
    // Paths below are built by plain concatenation, so every folder text must end with a
    // backslash.
    if (root.back() != '\\') root += '\\';
    WalkFolder(root);
    if (stopped_) break;
  }
  return Finish();
}

// Each entry keeps the alert's index in Items(), which holds only while the alerts keep their
// positions. Copies found by a full scan are left out, and sizes below 1 are dropped because
// CheckFile never looks them up.
void FullScan::ReadAlertSizes() {
  alertSizesStale_ = false;
  alertsBySize_.clear();
  const std::vector<TFileList>& alerts = state_.alerts.Items();
  for (std::size_t i = 0; i < alerts.size(); ++i) {
    const TFileList& alert = alerts[i];
    if (alert.FromFullScan || alert.IsSubfolder || alert.IsFolder) continue;
    const std::int32_t size = machine_.SizeBySearch(alert.Path);
    if (size < 1) continue;
    alertsBySize_[size].push_back({i, ToLowerAscii(alert.Path)});
  }
}

// Status and pumping have separate clocks. While paced_ is false both run at once, so times left
// from an earlier run do not delay the first update.
void FullScan::KeepResponsive(const std::string& folder) {
  const std::uint64_t now = machine_.NowMilliseconds();
  if (!paced_ || now - lastStatusMs_ >= kFullScanStatusIntervalMs) {
    sink_.StatusText(texts_[kChecking] + folder + " (" + std::to_string(filesSeen_) + ")");
    lastStatusMs_ = now;
  }
  if (!paced_ || now - lastPumpMs_ >= kFullScanPumpIntervalMs) {
    sink_.PumpMessages();
    lastPumpMs_ = now;
  }
  paced_ = true;
}

void FullScan::RememberIdentity(const std::string& folder) {
  if (!identityAsked_.insert(folder).second) return;
  if (const std::optional<FolderIdentity> identity = machine_.IdentityOf(folder)) walkedFolders_.insert(*identity);
}

// Asking for an identity is put off until it can matter. The first folder with a given nonzero
// stamp is only noted; when a second one shows the same stamp, the identities of the earlier ones
// are recorded first, then this folder's is compared with them. A zero stamp tells nothing, so the
// identity is asked at once. A folder whose identity cannot be had counts as new.
bool FullScan::WalkedBefore(const std::string& folder, std::uint64_t stamp) {
  if (stamp != 0) {
    std::vector<std::string>& sameStamp = foldersByStamp_[stamp];
    const bool suspect = !sameStamp.empty();
    for (const std::string& earlier : sameStamp) RememberIdentity(earlier);
    sameStamp.push_back(folder);
    if (!suspect) return false;
  }
  identityAsked_.insert(folder);
  const std::optional<FolderIdentity> identity = machine_.IdentityOf(folder);
  return identity && !walkedFolders_.insert(*identity).second;
}

void FullScan::WalkFolder(const std::string& folder) {
  std::vector<FullScanEntry> entries;
  machine_.ListFolder(folder, entries);
  // A folder reached a second time (through a link the system did not flag as
  // one) is not walked again: the walk stays finite.
  std::uint64_t stamp = 0;
  for (const FullScanEntry& entry : entries) {
    if (entry.isFolder && entry.name == ".") stamp = entry.stamp;
  }
  if (WalkedBefore(folder, stamp)) return;
  for (const FullScanEntry& entry : entries) {
    KeepResponsive(folder);
    const std::size_t length = folder.size() + entry.name.size();
    if (entry.isFolder) {
      // "." and "..", and every other folder whose name starts with a dot, are
      // not walked; nor are junctions and links to folders. A folder is listed
      // through its path + "\\*", which must fit as well.
      if (!entry.name.empty() && entry.name[0] != '.' && !entry.isLink) {
        if (length + 2 > kFullScanMaxPath)
          ++longPathsSkipped_;
        else
          WalkFolder(folder + entry.name + "\\");
      }
    } else if (length > kFullScanMaxPath) {
      ++longPathsSkipped_;
    } else {
      CheckFile(folder, entry);
    }
    // stopped_ carries the abort up through every level of the recursion and ends the loop over
    // drives in Run.
    if (stopped_ || state_.abortRequested) {
      stopped_ = true;
      return;
    }
  }
}

void FullScan::CheckFile(const std::string& folder, const FullScanEntry& entry) {
  ++filesSeen_;
  if (entry.size < 1) return;
  if (alertSizesStale_) ReadAlertSizes();
  const auto sized = alertsBySize_.find(entry.size);
  if (sized == alertsBySize_.end()) return;

  const std::string path = folder + entry.name;
  const std::string lowerPath = ToLowerAscii(path);
  std::optional<std::string> md5;
  bool hashed = false;
  // The file is hashed at most once, and not at all when the only alert of its size is the file
  // itself. The first alert with an equal MD5 settles the outcome, so a file is recorded once even
  // if several alerts match.
  for (const SizedAlert& candidate : sized->second) {
    // An alert is no copy of itself.
    if (candidate.lowerPath == lowerPath) continue;
    if (!hashed) {
      hashed = true;
      md5 = machine_.FileMd5Text(path);
      if (!md5) {
        Log(texts_[kCannotOpenFile] + path + ") " + path);
        return;
      }
    }
    const TFileList& alert = state_.alerts.Items()[candidate.index];
    if (*md5 != alert.Md5) continue;
    if (state_.alerts.Contains(path)) return;
    if (options_.ignoredFiles && IsIgnoredFile(*options_.ignoredFiles, path)) {
      Log(kIgnoredNotReportedText + path);
      return;
    }
    RecordCopy(path, alert.VirusName, alert.Md5);
    return;
  }
}

// virusName and md5 may refer into the alert list itself, so they are copied and logged before
// Record changes that list, and not read afterwards. FromFullScan keeps the copy out of
// ReadAlertSizes.
void FullScan::RecordCopy(const std::string& path, const std::string& virusName, const std::string& md5) {
  TFileList copy;
  copy.Path = path;
  copy.VirusName = virusName;
  copy.Md5 = md5;
  copy.FromFullScan = true;
  copy.Row = -1;
  ++state_.foundCount;
  state_.found = true;
  ++copiesFound_;
  Log(texts_[kInfectedFile] + virusName + ") " + path);
  state_.alerts.Record(copy);
  sink_.CopyFound(copy);
}

FullScanSummary FullScan::Finish() {
  FullScanSummary summary;
  summary.aborted = state_.abortRequested;
  summary.foundCount = state_.foundCount;
  summary.copiesFound = copiesFound_;
  summary.filesSeen = filesSeen_;
  summary.longPathsSkipped = longPathsSkipped_;
  // This is the state's running total, not this walk's share: 3 found before the walk and 2 copies
  // give 5, while copiesFound is 2.
  const std::string found = std::to_string(state_.foundCount);
  if (summary.aborted) Log(": " + texts_[kFullScanAbortLog]);
  Log(": " + found + texts_[kDangerousFilesFound]);
  sink_.LogLine(texts_[kClickFix]);
  // After an abort the box title and text stay empty, and only the status text tells the outcome.
  if (!summary.aborted) {
    summary.boxTitle = texts_[kAlertTitle];
    summary.boxText = texts_[kYouHave] + found + texts_[kDangerousFilesInComputer];
  }
  summary.statusText = texts_[summary.aborted ? kScanAborted : kScanFinished];
  sink_.EndOfFullScan(summary);
  return summary;
}

}  // namespace norvane
