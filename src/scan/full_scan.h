// The full scan: after a quick scan found something, walks every file of the
// chosen fixed drives and reports each file that is a byte-for-byte copy of an
// alerted file (same size, same MD5 text) as a new alert. It adds no database
// knowledge of its own. Like the quick scan it knows no window: it asks the
// system through a FullScanMachine and reports through a FullScanSink.
//
// Speed: a file's size comes from the directory entry the walk has already
// read, the alerts' sizes are read once (and again after AlertFilesChanged),
// and a file is hashed only when its size matches an alert's, once however
// many alerts share that size.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ignore/ignore_lists.h"
#include "scan/scan_state.h"

namespace norvane {

class MessageTexts;

// The drive list text: each root followed by ";", e.g. "C:\;D:\;".
std::vector<std::string> ParseDriveList(const std::string& text);
std::string MakeDriveList(const std::vector<std::string>& roots);

// One directory entry as the walk reads it.
struct FullScanEntry {
  std::string name;
  bool isFolder = false;
  // A reparse point (junction or symbolic link); a linked folder is not walked.
  bool isLink = false;
  // The low 32 bits of the entry's size as a signed number: what the size by
  // search of the file answers (a file of 4 GiB + 5 bytes gives 5, one of
  // 3 GiB a negative size that never counts as a copy).
  std::int32_t size = 0;
  // The entry's creation and last-write times folded into one number; for "."
  // those of the listed folder itself. A folder reached a second time shows the
  // same stamp, so only a folder whose stamp was seen before has its identity
  // asked: asking every folder costs a file open each. 0 when unknown.
  std::uint64_t stamp = 0;
};

// Which folder a path is on its volume; two paths with the same identity are
// the same folder (reached again through a link the system did not flag).
struct FolderIdentity {
  std::uint32_t volumeSerial = 0;
  std::uint64_t fileIndex = 0;
  bool operator==(const FolderIdentity& other) const {
    return volumeSerial == other.volumeSerial && fileIndex == other.fileIndex;
  }
};

class FullScanMachine {
 public:
  virtual ~FullScanMachine() = default;

  // The roots of the fixed drives, each with its trailing backslash, in the
  // system's order.
  virtual std::vector<std::string> FixedDrives() = 0;
  // Every entry of a folder (given with a trailing backslash), in the order the
  // file system returns them, "." and ".." included or not. False when the
  // folder cannot be listed; entries read before a failure are kept.
  virtual bool ListFolder(const std::string& folder, std::vector<FullScanEntry>& entries) = 0;
  // Empty when the system cannot tell (the folder is then walked regardless).
  // Asked for the drive roots, folders without a stamp, and folders whose stamp
  // another folder had.
  virtual std::optional<FolderIdentity> IdentityOf(const std::string& folder) = 0;
  // The size by search of a file: the low 32 bits of its directory entry's
  // size as a signed number, -1 when no entry is found.
  virtual std::int32_t SizeBySearch(const std::string& path) = 0;
  // The file's MD5 text (32 lower-case hexadecimal digits); empty when the
  // file cannot be read, which the scan logs as "Cannot open file".
  virtual std::optional<std::string> FileMd5Text(const std::string& path) = 0;
  // The current time in the system's long time format, for log lines.
  virtual std::string TimeText() = 0;
  // A monotonic clock in milliseconds, to pace status texts and message pumping.
  virtual std::uint64_t NowMilliseconds() = 0;
};

struct FullScanSummary {
  bool aborted = false;
  int foundCount = 0;         // the program's found counter, grown from the quick scan's value
  int copiesFound = 0;        // alerts this full scan added
  std::int64_t filesSeen = 0;  // files reached by the walk
  std::int64_t longPathsSkipped = 0;  // files and folders whose path is too long to reach
  // Not aborted: the "You have N dangerous files..." box, titled "Alert".
  std::string boxTitle;
  std::string boxText;
  // "Scan process finished." or "Scan process aborted." for the status bar.
  std::string statusText;
};

class FullScanSink {
 public:
  virtual ~FullScanSink() = default;

  // Before the walk: enable Abort, disable Quick scan and Fix, hide Back.
  virtual void BeginFullScan() {}
  // A line of the scan log memo (never cleared by the full scan).
  virtual void LogLine(const std::string& line) = 0;
  // The first panel of the status bar: "Checking " + folder + " (" + files
  // seen so far + ")", a few times a second.
  virtual void StatusText(const std::string& text) = 0;
  // A copy was recorded as an alert (it has no results row).
  virtual void CopyFound(const TFileList& /*alert*/) {}
  // Pending window messages, so Abort can be pressed; paced by the engine.
  virtual void PumpMessages() {}
  // After the end's log lines; the window shows the box and the status text.
  virtual void EndOfFullScan(const FullScanSummary& summary) = 0;
};

struct FullScanOptions {
  // Drive roots with their trailing backslash, walked in this order.
  std::vector<std::string> driveRoots;
  // Files and folders the user wants left alone: a copy the list names is not
  // an alert; the scan log names it, as the quick scan does.
  const std::vector<TFileIgnoreList>* ignoredFiles = nullptr;
};

// Longest path the walk reaches; longer ones are skipped and counted. A folder
// is walked when its listing pattern (path + "\\*") fits this length.
inline constexpr std::size_t kFullScanMaxPath = 259;
// How often the status text changes and window messages are pumped.
inline constexpr std::uint64_t kFullScanStatusIntervalMs = 250;
inline constexpr std::uint64_t kFullScanPumpIntervalMs = 20;

class FullScan {
 public:
  FullScan(ScanState& state, const MessageTexts& texts, FullScanMachine& machine, FullScanSink& sink);

  // Walks the drives and compares. The caller clears the abort request first.
  FullScanSummary Run(const FullScanOptions& options);

  // A fix or a restore may have changed the alerted files: their sizes are
  // read again before the next comparison.
  void AlertFilesChanged() { alertSizesStale_ = true; }

 private:
  // Alerts of one size: their index in the alert list, in list order.
  struct SizedAlert {
    std::size_t index;
    std::string lowerPath;
  };
  struct IdentityHash {
    std::size_t operator()(const FolderIdentity& id) const {
      return std::hash<std::uint64_t>()(id.fileIndex * 31u + id.volumeSerial);
    }
  };

  void ReadAlertSizes();
  void WalkFolder(const std::string& folder);
  // True when the folder is one walked before under another path.
  bool WalkedBefore(const std::string& folder, std::uint64_t stamp);
  void RememberIdentity(const std::string& folder);
  void CheckFile(const std::string& folder, const FullScanEntry& entry);
  void RecordCopy(const std::string& path, const std::string& virusName, const std::string& md5);
  // Status text and window messages, each at its own pace.
  void KeepResponsive(const std::string& folder);
  void Log(const std::string& text);
  FullScanSummary Finish();

  ScanState& state_;
  const MessageTexts& texts_;
  FullScanMachine& machine_;
  FullScanSink& sink_;
  bool alertSizesStale_ = true;

  FullScanOptions options_;
  std::unordered_map<std::int32_t, std::vector<SizedAlert>> alertsBySize_;
  std::unordered_set<FolderIdentity, IdentityHash> walkedFolders_;
  std::unordered_set<std::string> identityAsked_;
  std::unordered_map<std::uint64_t, std::vector<std::string>> foldersByStamp_;
  std::int64_t filesSeen_ = 0;
  std::int64_t longPathsSkipped_ = 0;
  int copiesFound_ = 0;
  bool stopped_ = false;
  bool paced_ = false;  // the clocks below have been started
  std::uint64_t lastStatusMs_ = 0;
  std::uint64_t lastPumpMs_ = 0;
};

}  // namespace norvane
