/*
 * Carries out the requests of the fix and of the quarantining through Win32 calls and shared
 * helpers. File removal reports no result, so callers test for the file afterwards. Autostart
 * removal gathers the values it spared until the caller takes them, so the two calls belong
 * together. The store and the ignore list are borrowed pointers and must outlive their use here.
 */
#include "remedy/live_remedy_machine.h"

#include <windows.h>

#include <utility>

#include "platform/file_system.h"
#include "platform/local_time_text.h"
#include "platform/unique_handle.h"
#include "quarantine/quarantine_store.h"
#include "remedy/retry_clock.h"
#include "scan/file_tests.h"
#include "scan/machine_protected_places.h"
#include "base/path_text.h"
#include "scan/process_snapshot.h"
#include "systools/startup_baseline.h"

namespace norvane {

LiveRemedyMachine::LiveRemedyMachine(std::string startupBaselineFile, QuarantineStore* store)
    : startupBaselineFile_(std::move(startupBaselineFile)), store_(store) {}

bool LiveRemedyMachine::FilePresent(const std::string& path) { return norvane::FilePresent(path); }

// A surviving file whose time stamp cannot be expressed as an MS-DOS date is
// still listed here, although the presence test would not count it.
bool LiveRemedyMachine::FileListed(const std::string& path) {
  WIN32_FIND_DATAA entry;
  const UniqueFindHandle find(FindFirstFileA(path.c_str(), &entry));
  // A directory found under the path does not count, so it cannot keep the file retries going.
  return find && !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Shared as widely as possible: a program that holds the file open for
// reading does not make it unreadable.
bool LiveRemedyMachine::FileReadable(const std::string& path) {
  const UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid();
}

std::int64_t LiveRemedyMachine::FileSize(const std::string& path) { return FileSizeOf(path); }

std::string LiveRemedyMachine::FileMd5Text(const std::string& path) { return norvane::FileMd5Text(path); }

bool LiveRemedyMachine::IsProtectedFile(const std::string& path) { return IsProtectedFileHere(path); }

void LiveRemedyMachine::RemoveFile(const std::string& path) {
  // DeleteFileA refuses a read-only file, so the attributes have to be cleared first.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

// RemoveDirectoryA refuses a folder that still holds anything, so one surviving file also keeps
// the parent folders.
bool LiveRemedyMachine::RemoveFolder(const std::string& path) { return RemoveDirectoryA(path.c_str()) != FALSE; }

void LiveRemedyMachine::TerminateByFileName(const std::string& fileName) { norvane::TerminateByFileName(fileName); }

bool LiveRemedyMachine::RemoveAutostartValues(const std::string& path) {
  // An empty baseline name ends the test early: the answer is false and no spared values are
  // gathered.
  return !startupBaselineFile_.empty() &&
         RemoveAutostartValuesFor(startupBaselineFile_, path, regIgnoreList_, &valuesLeftInPlace_);
}

// The exchange leaves an empty list behind, so values spared for one file are not logged again for
// the next.
std::vector<std::string> LiveRemedyMachine::TakeValuesLeftInPlace() { return std::exchange(valuesLeftInPlace_, {}); }

AddResult LiveRemedyMachine::AddToQuarantine(const std::string& path, const std::string& taskName,
                                             const std::string& md5) {
  // QuarantineAlerts turns this result into QuarantineNotWritable, so a missing store is reported
  // and the file's row unticked.
  if (!store_) return AddResult::CannotCreateFolder;
  return store_->AddToQuarantine(path, taskName, md5);
}

std::optional<EarlierCopy> LiveRemedyMachine::EarlierCopyOf(const std::string& path) {
  if (!store_) return std::nullopt;
  for (const TQFileList& entry : store_->Entries()) {
    if (EqualsIgnoringCase(entry.OriginalPath, path)) return EarlierCopy{store_->CopyPathOf(entry), entry.Md5};
  }
  return std::nullopt;
}

double LiveRemedyMachine::MonotonicSeconds() { return RetryClock::SteadySeconds(); }

std::string LiveRemedyMachine::TimeText() { return LongTimeText(); }

char LiveRemedyMachine::DecimalSeparator() {
  char buffer[8] = {};
  // The returned length includes the ending null: 0 is a failure and 1 an empty separator, and
  // both fall back to a point. Of a longer separator only the first character is used.
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) > 1 ? buffer[0] : '.';
}

}  // namespace norvane
