/*
 * Answers a scan's questions from the running system, either directly through free functions or
 * through one ScanCaches object that BeginScan replaces. Two small memories sit beside the caches:
 * the folder WildcardListing last found missing, which the next FilePresent uses up, and a joined
 * text of running program paths that lets FindRunningProgram refuse most fragments.
 * TerminateByFileName can change what is running, so it marks that text and the listed files as
 * doubtful.
 */
#include "scan/live_scan_machine.h"

#include <windows.h>

#include "platform/file_system.h"
#include "platform/local_time_text.h"
#include "scan/file_listing.h"
#include "scan/file_presence.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "scan/machine_protected_places.h"

namespace norvane {

LiveScanMachine::LiveScanMachine(const FolderOverrides& overrides) : overrides_(overrides) {}

ScanCaches& LiveScanMachine::Caches() {
  // Built on first use, so a question asked before the first BeginScan also finds caches. They are
  // built from overrides_, a reference, so the caller's object has to outlive this one.
  if (!caches_) caches_ = std::make_unique<ScanCaches>(overrides_);
  return *caches_;
}

void LiveScanMachine::BeginScan() {
  caches_ = std::make_unique<ScanCaches>(overrides_);
  // The joined path text and the missing folder describe the old caches' view, so both go with
  // them. Clearing the flag is enough for the text: FindRunningProgram empties it before
  // refilling.
  runningPathsValid_ = false;
  lastMissingFolder_.clear();
  terminations_ = 0;
  terminateTime_ = {};
}

LiveScanMachine::Costs LiveScanMachine::CurrentCosts() {
  ScanCaches& caches = Caches();
  Costs costs;
  // The termination count and time are kept in this class and zeroed by BeginScan; the other
  // figures live in the caches and start afresh when those are replaced.
  costs.terminations = terminations_;
  costs.processesEnded = caches.processes.ProcessesTargeted();
  costs.terminateTime = terminateTime_;
  costs.snapshots = caches.processes.SnapshotsTaken();
  costs.snapshotTime = caches.processes.SnapshotTime();
  costs.listings = caches.listedPresence.ListingsTaken();
  costs.listingTime = caches.listedPresence.ListingTime();
  return costs;
}

SystemFolders LiveScanMachine::Folders() { return Caches().folders; }

std::string LiveScanMachine::ExpandPlaceholders(const std::string& text) { return Caches().placeholders.Expand(text); }

// A pattern in a folder that is not there matches nothing. The folder is asked
// once: a wildcard listing of a pattern is often followed at once by the
// presence test of the same pattern, and the answer is taken over for that one
// next question only.
bool LiveScanMachine::FolderMissing(const std::string& folder) {
  if (folder.empty() || folder.find_first_of("*?<>\"") != std::string::npos) return false;
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return false;
  // Only these two errors show that the folder is absent. After another failure, such as access
  // denied, the answer is false and the caller goes on to its full test.
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool LiveScanMachine::FilePresent(const std::string& path) {
  std::string knownMissing;
  // Swapping empties the memory before the path is even looked at, so a question about a plain
  // file uses it up too and no later question sees an old answer.
  knownMissing.swap(lastMissingFolder_);
  if (HasWildcardCharacters(path)) {
    const std::string folder = FolderOf(path);
    if (folder == knownMissing || FolderMissing(folder)) return false;
  }
  return Caches().listedPresence.IsPresent(path);
}

bool LiveScanMachine::FolderPresent(const std::string& path) { return FolderExists(path); }

// The norvane:: prefix is needed: inside the class the member hides the free function of the same
// name, and an unqualified call would recurse without end.
std::string LiveScanMachine::FileMd5Text(const std::string& path) { return norvane::FileMd5Text(path); }

std::int32_t LiveScanMachine::FileSize(const std::string& path) { return norvane::FileSize(path); }

std::string LiveScanMachine::WildcardListing(const std::string& pattern) {
  lastMissingFolder_.clear();
  const std::string folder = FolderOf(pattern);
  if (FolderMissing(folder)) {
    lastMissingFolder_ = folder;
    return std::string();
  }
  return norvane::WildcardListing(pattern, pump_);
}

std::vector<FolderEntry> LiveScanMachine::ListFolder(const std::string& folder) {
  return ListFolderEntries(folder);
}

std::string LiveScanMachine::NormalisePath(const std::string& text) { return Caches().normaliser.Normalise(text); }

std::string LiveScanMachine::FindRunningProgram(const std::string& fragment) {
  // Nearly every record asks and nearly every answer is "none": one search in
  // the lower-cased paths of all running programs settles those at once.
  if (!runningPathsValid_) {
    runningPaths_.clear();
    // The line break keeps a fragment from matching across the end of one path and the start of
    // the next, as no Windows path contains one.
    for (const ProcessEntry& process : Caches().processes.Entries()) runningPaths_ += ToLowerAscii(process.path) + '\n';
    runningPathsValid_ = true;
  }
  // A miss here is final, but a hit only means that the process cache has to be asked for the
  // actual answer.
  if (!fragment.empty() && runningPaths_.find(ToLowerAscii(fragment)) == std::string::npos) return std::string();
  return Caches().processes.FindRunningProgram(fragment, "");
}

void LiveScanMachine::TerminateByFileName(const std::string& fileName) {
  const auto start = std::chrono::steady_clock::now();
  ProcessSnapshotCache& processes = Caches().processes;
  const int targetedBefore = processes.ProcessesTargeted();
  processes.TerminateByFileName(fileName);
  ++terminations_;
  terminateTime_ += std::chrono::steady_clock::now() - start;
  // An unchanged count means that no process was targeted, so the path text and the listings still
  // hold and need not be paid for again.
  if (processes.ProcessesTargeted() != targetedBefore) {
    runningPathsValid_ = false;
    // An ended process takes its delete-on-close files with it.
    Caches().listedPresence.DoubtListedFiles();
  }
}

bool LiveScanMachine::IsProtectedFile(const std::string& path) { return IsProtectedFileHere(path); }

bool LiveScanMachine::IsProtectedFolder(const std::string& path) { return IsProtectedFolderHere(path); }

std::string LiveScanMachine::TimeText() { return LongTimeText(); }

}  // namespace norvane
