/*
 * Runs the quick scan: reads threat records one by one, turns them into candidate paths or folder
 * walks, and reports what is present on the machine. Run resets the state, probes the database and
 * passes records to HandleRecord, which sends existing folders to HandleFolderRecord and other
 * paths through TestPathWithPatterns to TestPath. These methods share the alerts, the found flag
 * and the counters, from which Finish builds the summary. Questions to the machine go through
 * machine_ and output through sink_. An abort request is looked for between records and between
 * expanded candidates, and a stopped scan still ends in Finish.
 */
#include "scan/quick_scan.h"

#include <exception>

#include "base/message_slots.h"
#include "base/message_texts.h"
#include "database/threat_record.h"
#include "ignore/ignore_match.h"
#include "scan/file_inventory.h"
#include "scan/name_patterns.h"
#include "scan/record_selection.h"
#include "base/path_text.h"

namespace norvane {

namespace {

using namespace message_slots;

// TestPath removes this from the name it shows: "Lock:Sys32.ab" appears as "Sys32.ab" in the row
// and the log, while the alert and the summary line keep the full name.
const char kLockPrefix[] = "Lock:";
const char kPatternNamePrefix[] = "Lock:Sys32.";
const char kFoundBoxTail[] = " dangerous files on your computer, Click on \"Fix\" button to Fix Selected Issues.";
const char kDatabaseUnavailableLog[] = ": The threat database is missing or unreadable, nothing was scanned.";
const char kDatabaseUnavailableBox[] =
    "The threat database (files.dat) is missing or unreadable.\rNothing was scanned.";

// Longer paths cannot be listed through the ANSI functions; the walk stops
// there, so a folder that contains itself (a junction loop) cannot hold it.
const std::size_t kMaxWalkPath = 260;

}  // namespace

// The name-pattern expansion's view of the machine and the file inventory.
class QuickScan::Patterns : public PatternEnvironment {
 public:
  // Keeps references only; TestPath creates one for a single expansion and drops it right after.
  Patterns(ScanMachine& machine, const FileInventory& inventory, ScanSink& sink)
      : machine_(machine), inventory_(inventory), sink_(sink) {}
  bool FileExists(const std::string& path) override { return machine_.FilePresent(path); }
  std::string WildcardListing(const std::string& pattern) override { return machine_.WildcardListing(pattern); }
  std::size_t InventorySize() override { return inventory_.Size(); }
  const std::string& InventoryLine(std::size_t index) override { return inventory_[index]; }
  std::string ResolveInventoryLine(std::size_t index) override { return machine_.NormalisePath(inventory_[index]); }
  void PumpMessages() override { sink_.PumpMessages(); }

 private:
  ScanMachine& machine_;
  const FileInventory& inventory_;
  ScanSink& sink_;
};

QuickScan::QuickScan(DatabaseStream& database, const FileInventory& inventory, ScanState& state,
                     const MessageTexts& texts, ScanMachine& machine, ScanSink& sink)
    : database_(database), inventory_(inventory), state_(state), texts_(texts), machine_(machine), sink_(sink) {}

// The time text is fetched on first use and then shared until timeStale_ is set again. Run sets it
// before reading each record, so all log lines of one record carry the same time, even when a
// folder walk takes long.
const std::string& QuickScan::Now() {
  if (timeStale_) {
    time_ = machine_.TimeText();
    timeStale_ = false;
  }
  return time_;
}

void QuickScan::Log(const std::string& text) { sink_.LogLine(Now() + text); }

// Without an ignore list nothing is ignored. The log line is written once per scan for a path,
// whatever its letter case, but the answer stays true on every call.
bool QuickScan::Ignored(const std::string& path) {
  if (!options_.ignoredFiles || !IsIgnoredFile(*options_.ignoredFiles, path)) return false;
  if (ignoredLogged_.insert(ToLowerAscii(path)).second) Log(kIgnoredNotReportedText + path);
  return true;
}

bool QuickScan::Aborted() { return state_.abortRequested; }

// One record is enough for the answer, and its contents are not used, so the reader gets an empty
// placeholder expander.
bool QuickScan::DatabaseHasRecords(const SystemFolders& folders) {
  ThreatRecordReader probe(database_, folders, PlaceholderExpander());
  ThreatRecord first;
  return probe.Next(first);
}

// Run calls this after its own reader stopped partway, so the count relies on a new reader
// starting at the first record again.
int QuickScan::CountRecords(const SystemFolders& folders) {
  ThreatRecordReader counter(database_, folders, PlaceholderExpander());
  ThreatRecord record;
  int count = 0;
  while (counter.Next(record)) ++count;
  return count;
}

ScanSummary QuickScan::Run(const QuickScanOptions& options) {
  options_ = options;
  rowCount_ = 0;
  recordCount_ = 0;
  totalRecords_ = 0;
  reportHeaderWritten_ = false;
  hitFacts_.clear();
  ignoredLogged_.clear();
  timeStale_ = true;

  machine_.BeginScan();
  sink_.ClearResults();
  if (!options_.logMode) sink_.BeginScan();
  Log(texts_[kScanningPleaseWait]);

  state_.alerts.Clear();
  // A request made before this point is forgotten; from here on the flag stops the scan.
  state_.abortRequested = false;
  state_.foundCount = 0;
  state_.found = false;
  state_.summary.Clear();

  const SystemFolders folders = machine_.Folders();
  // Without this probe a database with no records would be read to its end at once and the scan
  // would finish as Clean.
  if (!DatabaseHasRecords(folders)) return Finish(ScanOutcome::DatabaseUnavailable);

  if (!options_.logMode) {
    sink_.StatusText(texts_[kInitializing]);
    try {
      // A prepare step that throws changes the status text but does not stop the scan.
      if (options_.prepare) options_.prepare();
    } catch (...) {
      sink_.StatusText(texts_[kInitializeError]);
    }
  }

  ThreatRecordReader reader(database_, folders,
                            [this](const std::string& text) { return machine_.ExpandPlaceholders(text); });
  ThreatRecord record;
  bool readToEnd = false;
  for (;;) {
    sink_.PumpMessages();
    if (Aborted()) break;
    timeStale_ = true;
    if (!reader.Next(record)) {
      readToEnd = true;
      break;
    }
    if (options_.onlyRows && !RecordTakesPart(record, *options_.onlyRows)) {
      ++recordCount_;   // left out on purpose: it does not make the scan incomplete
      continue;
    }
    HandleRecord(record);
    // A record that Abort cut short was not checked to its end.
    if (!Aborted()) ++recordCount_;
  }
  timeStale_ = true;
  // Only a scan that checked every record may call the machine clean.
  if (!readToEnd) totalRecords_ = CountRecords(folders);
  // After a full read totalRecords_ is still 0, so this is false. An abort during record 40 of 100
  // gives 100 > 39, which is true; an abort that arrives after the last record was handled gives
  // 100 > 100, so the scan still counts as complete.
  const bool stoppedEarly = totalRecords_ > recordCount_;
  // Hits take precedence over an early stop; Finish works out the abort again from the counters
  // and adds its text to the result.
  if (state_.found) return Finish(ScanOutcome::ThreatsFound);
  return Finish(stoppedEarly ? ScanOutcome::Aborted : ScanOutcome::Clean);
}

// Picks one of four routes: a "<>" listing, a folder that exists, a record with a digest only, or
// a plain path. The order matters, because a folder record whose folder is absent must fall
// through to the plain path. The record is copied because its Folder may be extended.
void QuickScan::HandleRecord(const ThreatRecord& threat) {
  TsVirName record = threat.record;
  const bool md5Only = record.FilePart.empty() && record.Folder.empty() && !record.Md5.empty();
  // "c:\x" with "a.exe" becomes "c:\x\a.exe". A record without a file part keeps its folder as
  // spelled, so HandleFolderRecord, which reads the original record, sees the same text.
  if (!record.FilePart.empty() && !record.Folder.empty() && !EndsWith(record.Folder, "\\")) record.Folder += '\\';
  const std::string named = record.Folder + record.FilePart;

  if (record.FilePart.find("<>") != std::string::npos) {
    std::string listing = machine_.WildcardListing(named);
    // For "c:\x\ab<>.exe" the prefix is "c:\x\ab". A name that starts with "<>" and has no folder
    // gives an empty prefix, and its listing is discarded.
    const std::string prefix = ToLowerAscii(named.substr(0, named.find("<>")));
    // The system also matches short names; keep only what starts as named.
    if (prefix.empty() || ToLowerAscii(listing).find(prefix) == std::string::npos) listing.clear();
    for (const std::string& listed : SplitPathList(listing)) {
      sink_.PumpMessages();
      if (Aborted()) return;
      const std::string name = FileNameOf(listed);
      const std::string virusName = kPatternNamePrefix + BaseNameUpToFirstDot(name);
      std::string path = listed;
      if (threat.processLookup) {
        const std::string running = machine_.FindRunningProgram("\\" + name);
        if (!running.empty() && machine_.FilePresent(running)) path = running;
      }
      TestPathWithPatterns(path, virusName, virusName, threat.lineNumber);
    }
    return;
  }

  if (record.FilePart.empty() && !record.Folder.empty() && machine_.FolderPresent(record.Folder)) {
    // Walking a drive, the system or a profile would make every file in it an
    // alert that the fix then deletes.
    if (machine_.IsProtectedFolder(record.Folder)) {
      Log(": " + texts_[kProtectedFolder] + record.Folder);
      return;
    }
    HandleFolderRecord(threat);
    return;
  }

  std::string path = named;
  if (md5Only) {
    // The program of the inventory with that digest.
    path = InventoryLookup(record.Md5);
    if (path.empty()) return;
    if (machine_.FilePresent(path)) {
      // The inventory only suggests a path; a file that is present must still have the record's
      // digest now. A path that is no longer present skips this block and is dropped by the
      // presence test in TestPath.
      if (machine_.FileMd5Text(path) != record.Md5) return;
      EndProcessesNamedLike(path);
    }
  } else if (threat.processLookup && !record.FilePart.empty()) {
    // A running program of that name takes the place of the record's path, so it is found wherever
    // it was started from. If none is running, or its file is not present, the record's own path
    // is tested.
    const std::string running = machine_.FindRunningProgram("\\" + record.FilePart);
    if (!running.empty() && machine_.FilePresent(running)) path = running;
  }
  // A folder record whose folder is missing still tests its path as a file.
  TestPathWithPatterns(path, record.VirusName, record.VirusName, threat.lineNumber);
}

void QuickScan::HandleFolderRecord(const ThreatRecord& threat) {
  const TsVirName& record = threat.record;
  if (Ignored(record.Folder)) return;
  // Set before the duplicate test, so a folder that is already among the alerts still makes the
  // scan end as ThreatsFound.
  state_.found = true;
  // A folder named twice by the database is reported and walked once: a
  // second walk would only report its files as unreadable.
  if (state_.alerts.Contains(record.Folder)) return;

  TFileList alert;
  alert.Path = record.Folder;
  alert.VirusName = record.VirusName;
  alert.IsFolder = true;
  alert.DatabaseLine = threat.lineNumber;
  alert.Row = sink_.AddRow(texts_[kInfectedWith] + record.VirusName, true);
  // Only the folder itself gets a row; the files inside raise foundCount alone. A folder with
  // three recorded files and one subfolder adds 1 to rowCount_ and 4 to foundCount, which is why
  // the closing log line and the message box can show different numbers.
  ++rowCount_;
  state_.alerts.Record(alert);
  ++state_.foundCount;
  Log(texts_[kInfectedDirectory] + record.Folder);

  WalkInfectedFolder(record.Folder, record.VirusName, threat.lineNumber);

  if (options_.logMode) {
    WriteReportHeaderOnce();
    sink_.ReportLine(texts_[kInfectedWith] + record.VirusName + " - Dir " + record.Folder);
  }
}

// Records the contents of an infected folder depth first. Every file in it becomes an alert under
// the folder's virus name without a test of its own, except those the user ignores.
void QuickScan::WalkInfectedFolder(const std::string& folder, const std::string& virusName, int line) {
  const std::string base = EndsWith(folder, "\\") ? folder : folder + "\\";
  if (base.size() > kMaxWalkPath) return;
  for (const FolderEntry& entry : machine_.ListFolder(base)) {
    const std::string path = base + entry.name;
    // What the user keeps stays out of the alerts, so the fix leaves it (and so its folder).
    if (entry.name != "." && entry.name != ".." && Ignored(path)) continue;
    if (!entry.isFolder) {
      TFileList alert;
      alert.Path = path;
      alert.VirusName = virusName;
      alert.InFolder = true;
      alert.DatabaseLine = line;
      // A path that is already among the alerts is not hashed a second time; its alert goes to
      // Record with an empty Md5.
      if (!state_.alerts.Contains(path)) alert.Md5 = machine_.FileMd5Text(path);
      if (state_.alerts.Record(alert)) {
        ++state_.foundCount;
        Log(texts_[kInfectedFile] + virusName + ") " + path);
      } else {
        Log(texts_[kCannotOpenFile] + path + ") " + path);
      }
    } else if (!entry.name.empty() && entry.name[0] != '.') {
      TFileList alert;
      alert.Path = path;
      alert.VirusName = virusName;
      alert.IsSubfolder = true;
      alert.DatabaseLine = line;
      state_.alerts.Record(alert);
      WalkInfectedFolder(path, virusName, line);
    }
  }
}

void QuickScan::TestPathWithPatterns(const std::string& path, const std::string& virusName,
                                     const std::string& display, int line) {
  if (!IsRangeName(path)) {
    TestPath(path, virusName, display, line);
    return;
  }
  // The bounds come from a downloaded file: a record past the bound would keep
  // the scan busy for hours.
  if (RangeCandidateCount(path) > kMaxRangeCandidates) {
    Log(": " + texts_[kRangeTooLarge] + std::to_string(line));
    return;
  }
  // The answer of the callback tells whether to go on. Abort is looked at again after the test,
  // because TestPath may itself have returned early on it.
  ExpandRange(path, [&](const RangeCandidate& candidate) {
    sink_.PumpMessages();
    if (Aborted()) return false;
    TestPath(candidate.path, candidate.virusName, candidate.virusName, line);
    return !Aborted();
  });
}

// Expands the path when its file name is a pattern, then tests the candidates one by one. Absent
// and ignored files drop out first, before any process is ended or anything is reported.
void QuickScan::TestPath(const std::string& path, const std::string& virusName, const std::string& display,
                         int line) {
  sink_.StatusText(texts_[kChecking] + display);
  std::string expansion;
  if (NamePatternKindOf(FileNameOf(path)) != NamePatternKind::None) {
    try {
      Patterns patterns(machine_, inventory_, sink_);
      expansion = ExpandNamePattern(path, patterns);
    } catch (const std::exception&) {
      // A failed expansion is treated like an empty one: the path itself becomes the single
      // candidate.
      expansion.clear();
    }
  }

  struct Candidate {
    std::string path, virusName, display;
  };
  std::vector<Candidate> candidates;
  const std::vector<std::string> expanded = SplitPathList(expansion);
  if (expanded.empty()) {
    candidates.push_back({path, virusName, display});
  } else {
    for (const std::string& found : expanded) {
      const std::string name = kPatternNamePrefix + BaseNameUpToFirstDot(FileNameOf(found));
      candidates.push_back({found, name, name});
    }
  }

  for (const Candidate& candidate : candidates) {
    // A single candidate needs no look at the abort flag here, since the callers have just done
    // that; an expanded list can be long.
    if (!expanded.empty()) {
      sink_.PumpMessages();
      if (Aborted()) return;
    }
    if (!machine_.FilePresent(candidate.path)) continue;
    if (Ignored(candidate.path)) continue;

    std::string shown = candidate.display;
    if (shown.find(kLockPrefix) != std::string::npos) shown = RemoveFirst(shown, kLockPrefix);
    // Reported, but unticked and never ended: a database must not be able to
    // make the program break Windows.
    const bool isProtected = machine_.IsProtectedFile(candidate.path);
    const std::string mark = isProtected ? texts_[kProtectedFileMark] : std::string();

    // Hits are ended at once, before the user decides anything.
    EndProcessesNamedLike(candidate.path);

    if (!state_.summary.IsFull()) {
      try {
        const auto& facts = HitFacts(candidate.path);
        state_.summary.Add(InfectedSummary::LineFor(candidate.path, candidate.virusName, facts.first, facts.second));
      } catch (const std::exception&) {
      }
    }
    // Also set for a path that an earlier record reported. Such a path gets no second row, count
    // or log line.
    state_.found = true;
    if (state_.alerts.Contains(candidate.path)) continue;

    TFileList alert;
    alert.Path = candidate.path;
    alert.VirusName = candidate.virusName;
    alert.Md5 = HitFacts(candidate.path).first;
    alert.DatabaseLine = line;
    alert.Row = sink_.AddRow(texts_[kInfectedWith] + shown + mark, !isProtected);
    ++rowCount_;
    state_.alerts.Record(alert);
    ++state_.foundCount;
    Log(texts_[kInfectedFile] + shown + ") " + candidate.path + mark);
    if (options_.logMode) {
      WriteReportHeaderOnce();
      sink_.ReportLine(texts_[kInfectedWith] + shown + " - File " + candidate.path + mark);
    }
  }
}

// Reads digest and size once per path and scan, since TestPath can ask twice for one hit. The key
// is lower case, so spellings that differ only in case share one entry.
const std::pair<std::string, std::int32_t>& QuickScan::HitFacts(const std::string& path) {
  const std::string key = ToLowerAscii(path);
  auto found = hitFacts_.find(key);
  if (found == hitFacts_.end()) {
    found = hitFacts_.emplace(key, std::make_pair(machine_.FileMd5Text(path), std::int32_t{0})).first;
    found->second.second = machine_.FileSize(path);
  }
  return found->second;
}

// Takes the first matching line only. No match and a failure both give the empty text, which
// HandleRecord takes as no hit.
std::string QuickScan::InventoryLookup(const std::string& text) {
  try {
    const std::string* line = inventory_.FirstContaining(text);
    return line == nullptr ? std::string() : machine_.NormalisePath(*line);
  } catch (const std::exception&) {
    return std::string();
  }
}

void QuickScan::EndProcessesNamedLike(const std::string& path) {
  // The path decides whether anything may be ended, but only its file name is passed on, so the
  // folder plays no part in which processes match. Errors are swallowed so that one process cannot
  // stop the scan.
  if (options_.reportOnly || machine_.IsProtectedFile(path)) return;
  try {
    machine_.TerminateByFileName(FileNameOf(path));
  } catch (const std::exception&) {
  }
}

// Called ahead of each hit's report line; only the first call after Run resets the flag writes
// anything, so a scan without hits leaves no header behind.
void QuickScan::WriteReportHeaderOnce() {
  if (reportHeaderWritten_) return;
  reportHeaderWritten_ = true;
  sink_.ReportLine("");
  sink_.ReportLine(texts_[kReportHeader1]);
  sink_.ReportLine(texts_[kReportHeader2]);
  sink_.ReportLine(texts_[kReportHeader3]);
}

ScanSummary QuickScan::Finish(ScanOutcome outcome) {
  ScanSummary summary;
  summary.outcome = outcome;
  // Taken from the counters and not from outcome, because a scan with hits may have been stopped
  // early too. With an unavailable database both counters are 0, so it stays false.
  summary.aborted = totalRecords_ > recordCount_;
  summary.foundCount = state_.foundCount;
  summary.rowCount = rowCount_;
  summary.recordCount = recordCount_;
  summary.totalRecords = totalRecords_;
  summary.statusText = texts_[summary.aborted ? kScanAborted : kScanFinished];
  if (summary.aborted) {
    summary.abortedText = texts_[kScanAbortedChecked] + std::to_string(recordCount_) + texts_[kRecordsOf] +
                          std::to_string(totalRecords_);
  }
  // In log mode the caller gets the numbers and the status text only: no closing log lines, no box
  // texts and no EndOfScan, just as Run skipped the sink's BeginScan.
  if (options_.logMode) return summary;

  switch (outcome) {
    case ScanOutcome::ThreatsFound:
      if (summary.aborted) Log(": " + summary.abortedText);
      Log(": " + std::to_string(rowCount_) + texts_[kDangerousFilesFound]);
      // Goes to the sink directly, so this line carries no time in front.
      sink_.LogLine(texts_[kClickFix]);
      summary.boxTitle = texts_[kAlertTitle];
      summary.boxText = texts_[kYouHave] + std::to_string(state_.foundCount) + kFoundBoxTail;
      if (summary.aborted) summary.boxText += "\r" + summary.abortedText;
      break;
    case ScanOutcome::Aborted:
      Log(": " + summary.abortedText);
      summary.boxTitle = texts_[kInformationTitle];
      summary.boxText = summary.abortedText;
      break;
    case ScanOutcome::Clean:
      Log(texts_[kComputerIsClean]);
      summary.boxTitle = texts_[kInformationTitle];
      summary.boxText = texts_[kCleanBox];
      // Only this outcome can offer the upload, and only when state_.sendLogOffer is set.
      summary.askLogUpload = state_.sendLogOffer;
      summary.uploadTitle = texts_[kQuestionTitle];
      summary.uploadQuestion = texts_[kSendScanLogQuestion];
      break;
    case ScanOutcome::DatabaseUnavailable:
      Log(kDatabaseUnavailableLog);
      summary.boxTitle = texts_[kErrorTitle];
      summary.boxText = kDatabaseUnavailableBox;
      break;
  }
  sink_.EndOfScan(summary);
  return summary;
}

}  // namespace norvane
