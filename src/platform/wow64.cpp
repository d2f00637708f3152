/*
 * Decides when a 32-bit process must ask for the 64-bit registry view or the real system folder.
 * The decisions are plain functions of their arguments; NativeFileView feeds them this process's
 * facts and holds the redirection change for its lifetime.
 */
#include "platform/wow64.h"

namespace norvane {
namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string SystemFolder() {
  char path[MAX_PATH + 1] = {};
  const UINT n = GetSystemDirectoryA(path, MAX_PATH);
  // When the buffer is too small the call returns the size needed, so a large n is a failure too.
  return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

}  // namespace

bool RunningUnderWow64() {
  // Asked once: the answer cannot change while the process runs.
  static const bool underWow64 = [] {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
  }();
  return underWow64;
}

REGSAM MachineViewAccess(HKEY root, REGSAM access, bool underWow64) {
  if (!underWow64 || (root != HKEY_LOCAL_MACHINE && root != HKEY_CLASSES_ROOT)) return access;
  return access | KEY_WOW64_64KEY;
}

REGSAM MachineViewAccess(HKEY root, REGSAM access) { return MachineViewAccess(root, access, RunningUnderWow64()); }

bool NeedsNativeFileView(const std::string& path, const std::string& systemFolder, bool underWow64) {
  if (!underWow64 || systemFolder.empty()) return false;
  const std::string folder = LowerAscii(systemFolder);
  const std::string lower = LowerAscii(path);
  if (lower.compare(0, folder.size(), folder) != 0) return false;
  // The prefix must end at a folder border: "c:\windows\system32\drivers" passes,
  // "c:\windows\system32x" does not.
  return lower.size() == folder.size() || lower[folder.size()] == '\\';
}

NativeFileView::NativeFileView(const std::string& path) {
  if (!NeedsNativeFileView(path, SystemFolder(), RunningUnderWow64())) return;
  active_ = Wow64DisableWow64FsRedirection(&oldValue_) != FALSE;
}

NativeFileView::~NativeFileView() {
  // Redirection is a per-thread state, so the object must be destroyed on the thread that created
  // it.
  if (active_) Wow64RevertWow64FsRedirection(oldValue_);
}

}  // namespace norvane
