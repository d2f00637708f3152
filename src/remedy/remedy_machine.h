// What the fix and the quarantining of alerts ask of the machine they clean.
// The live implementation (remedy/live_remedy_machine.h) acts on the real
// system; the engines themselves stay free of it, so they build and are tested
// anywhere against a machine of the test's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quarantine/add_result.h"

namespace norvane {

// The copy an earlier quarantine entry keeps of a file.
struct EarlierCopy {
  std::string copyPath;  // empty when the entry's recorded name cannot be used
  std::string md5;       // as recorded when it was added
};

class RemedyMachine {
 public:
  virtual ~RemedyMachine() = default;

  // File tests. FilePresent is the scan's own presence test: what it found,
  // the fix counts as still there. FileListed asks only whether a directory
  // search still finds a file under the path, whatever its time stamp.
  virtual bool FilePresent(const std::string& path) = 0;
  virtual bool FileListed(const std::string& path) = 0;
  virtual bool FileReadable(const std::string& path) = 0;
  // -1 when there is no file.
  virtual std::int64_t FileSize(const std::string& path) = 0;
  virtual std::string FileMd5Text(const std::string& path) = 0;

  // A Windows system file or a file of the program's own folder: never ended,
  // deleted or cleaned, whatever a database or a tick asks.
  virtual bool IsProtectedFile(const std::string& path) = 0;

  // Changes. Their failures show only in the file tests that follow.
  // Clears the file's attributes (read-only, hidden, system) and deletes it.
  virtual void RemoveFile(const std::string& path) = 0;
  // Removes an empty folder; true when it went.
  virtual bool RemoveFolder(const std::string& path) = 0;
  // Ends every running program with this file name, never this process nor
  // one whose program file is protected.
  virtual void TerminateByFileName(const std::string& fileName) = 0;
  // Deletes the autostart registry values that name the file; true when one went.
  virtual bool RemoveAutostartValues(const std::string& path) = 0;
  // The autostart values that named a file but stayed because the registry
  // ignore list names them, since the last call.
  virtual std::vector<std::string> TakeValuesLeftInPlace() { return {}; }

  // The quarantine the alerts are copied into.
  virtual AddResult AddToQuarantine(const std::string& path, const std::string& taskName, const std::string& md5) = 0;
  // The copy of the first entry recorded for the path (case ignored), if any.
  virtual std::optional<EarlierCopy> EarlierCopyOf(const std::string& path) = 0;

  // Seconds on a monotonic scale: the fix's retries are judged on it.
  virtual double MonotonicSeconds() = 0;
  // The current time in the user's long time format, for the log lines.
  virtual std::string TimeText() = 0;
  // The user's decimal separator, for the seconds in a cleaned row.
  virtual char DecimalSeparator() = 0;
};

}  // namespace norvane
