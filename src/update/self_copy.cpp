/*
 * Replaces a program file that may still be in use by having a second executable write its own
 * image over it. Start-up checks pick the role from the read-only attribute, the first argument
 * and the executable's own name; the updater run has its own entry point. Both replacement paths
 * read the image once, write it under a bounded retry and launch the target only after a
 * successful write. The retry loop judges failures by the thread's last error, so the actions
 * given to it must leave a meaningful code there.
 */
#include "update/self_copy.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include "base/path_text.h"
#include "platform/atomic_file.h"
#include "ui/message_pump.h"
#include "update/signature_check.h"

namespace norvane {
namespace {

constexpr DWORD kRetryPauseMs = 10;

// Waits for the tick count to advance, handling window messages meanwhile.
void WaitPumping(DWORD milliseconds) {
  // Unsigned subtraction keeps the elapsed time right even when the tick count wraps round to zero
  // during the wait.
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    // Returns as soon as a message arrives, which is why the loop checks the clock again instead
    // of trusting one call.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
    ui::ProcessMessages();
  }
}

void ClearReadOnly(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// Tries action until it succeeds or the bound has passed; answers its last result.
// A missing file ends the tries at once: waiting cannot bring it back.
bool RetryFor(int seconds, const std::function<bool()>& action) {
  // A negative setting counts as zero, and zero still allows one try because the bound is tested
  // after the action.
  const DWORD bound = static_cast<DWORD>(std::max(seconds, 0)) * 1000;
  const DWORD start = GetTickCount();
  for (;;) {
    if (action()) return true;
    // Read straight after the action, before another system call can overwrite it.
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
    if (GetTickCount() - start >= bound) return false;
    WaitPumping(kRetryPauseMs);
  }
}

// The image of the running executable, read with sharing allowed.
std::vector<std::uint8_t> ReadOwnImage(const std::string& exePath) {
  bool ok = false;
  auto image = ReadFileBytes(exePath, &ok);
  if (!ok || image.empty()) throw std::runtime_error("cannot read " + exePath);
  return image;
}

// Writes the image over target through a temporary file and one replace: a target
// that cannot be replaced keeps its old content whole.
bool WriteImageTo(const std::vector<std::uint8_t>& image, const std::string& target, std::string* reason) {
  try {
    WriteFileAtomically(target, image.data(), image.size());
    return true;
  } catch (const std::exception& e) {
    if (reason) *reason = e.what();
    // The exception carries no code that RetryFor could read. Setting this one also hides a
    // leftover "not found" error, which would otherwise end the tries at once.
    SetLastError(ERROR_SHARING_VIOLATION);   // locked or not writable: worth another try
    return false;
  }
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsReadOnly(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Started from media that cannot be written: run a copy from the Windows drive.
bool RelaunchFromFixedDisk(const SelfCopyContext& context) {
  // The attribute alone does not prove read-only media, so the code tries to clear it and looks
  // again: if it is still set, the medium refused the change.
  if (!IsReadOnly(context.exePath)) return false;
  const DWORD attributes = GetFileAttributesA(context.exePath.c_str());
  SetFileAttributesA(context.exePath.c_str(), attributes ^ FILE_ATTRIBUTE_READONLY);
  if (!IsReadOnly(context.exePath)) return false;   // a writable disk: run on
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  const std::string name = FileNameOf(context.exePath);
  // Takes just the drive letter of the Windows folder and names a folder after the executable:
  // with Windows on C:, "norvane.exe" goes to "C:\norvane.exe\norvane.exe".
  const std::string folder = std::string(1, windows[0]) + ":\\" + name;
  const std::string target = folder + "\\" + name;
  // A copy left by an earlier run is started as it is, without being written again.
  if (GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
    CreateDirectoryA(folder.c_str(), nullptr);
    try {
      WriteImageTo(ReadOwnImage(context.exePath), target, nullptr);
    } catch (const std::exception&) {
    }
  }
  if (context.launch) context.launch(target, "");
  return true;
}

void DeleteTemporaryCopy(const SelfCopyContext& context) {
  const std::string copy = context.programFolder + kTemporaryCopyName;
  RetryFor(context.retrySeconds, [&] {
    if (DeleteFileA(copy.c_str())) return true;
    // Kept across ClearReadOnly, whose own calls may change the last error; RetryFor needs the
    // deletion's code to tell a missing file from a locked one. Clearing the attribute lets the
    // next try succeed on a read-only copy.
    const DWORD error = GetLastError();
    ClearReadOnly(copy);
    SetLastError(error);
    return false;
  });
}

void ReplaceFromTemporaryCopy(const SelfCopyContext& context) {
  if (context.args.empty()) return;
  const std::string& target = context.args[0];
  try {
    const auto image = ReadOwnImage(context.exePath);
    // Done before the write because Windows refuses to replace a read-only file.
    ClearReadOnly(target);
    // The argument makes the restarted program delete this temporary copy, retrying while this
    // process still runs and holds its file.
    if (RetryFor(context.retrySeconds, [&] { return WriteImageTo(image, target, nullptr); }) && context.launch)
      context.launch(target, kDeleteTemporaryArgument);
  } catch (const std::exception&) {
  }
}

}  // namespace

bool IsTemporaryCopyName(const std::string& exeFileName) { return Upper(exeFileName) == Upper(kTemporaryCopyName); }

bool RunSelfCopyChecks(const SelfCopyContext& context) {
  SetCurrentDirectoryA(context.programFolder.c_str());
  bool quit = RelaunchFromFixedDisk(context);
  if (!context.args.empty() && context.args[0] == kDeleteTemporaryArgument) DeleteTemporaryCopy(context);
  if (IsTemporaryCopyName(FileNameOf(context.exePath))) {
    ReplaceFromTemporaryCopy(context);
    quit = true;
  }
  return quit;
}

int RunUpdaterCopy(const SelfCopyContext& context, const std::function<void(const std::string&)>& tellFailure) {
  const std::string target = context.programFolder + kReplacedProgramName;
  std::string reason;
  bool written = false;
  try {
    const auto image = ReadOwnImage(context.exePath);
    written = RetryFor(context.retrySeconds, [&] { return WriteImageTo(image, target, &reason); });
  } catch (const std::exception& e) {
    // Failing to read the own image skips the retries and joins the same failure report, with this
    // text as the reason.
    reason = e.what();
  }
  if (!written) {
    const std::string line = "Cannot replace " + target + " within " + std::to_string(context.retrySeconds) +
                             " seconds: " + reason;
    std::ofstream(context.programFolder + kUpdaterLogName, std::ios::app) << line << "\r\n";
    if (tellFailure) tellFailure(line);
    return 2;
  }
  if (context.launch) context.launch(target, "");
  return 0;
}

}  // namespace norvane
