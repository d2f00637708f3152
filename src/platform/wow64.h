// The 32-bit build on 64-bit Windows runs under WOW64, where the system shows
// it a 32-bit view of HKEY_LOCAL_MACHINE\Software (and of the classes) and
// sends its file calls for the system folder to SysWOW64. The autostart places
// the system tools list and change are the machine's own, as the 64-bit build
// sees them: their keys are opened in the 64-bit view and file tests of system
// folder paths run with redirection off. Each decision takes "running under
// WOW64" as an argument, so a 64-bit build can check it.
#pragma once

#include <windows.h>

#include <string>

namespace norvane {

// True for a 32-bit process on 64-bit Windows.
bool RunningUnderWow64();

// access with KEY_WOW64_64KEY added for keys under HKEY_LOCAL_MACHINE and
// HKEY_CLASSES_ROOT when underWow64; unchanged otherwise.
REGSAM MachineViewAccess(HKEY root, REGSAM access, bool underWow64);
// The same for this process.
REGSAM MachineViewAccess(HKEY root, REGSAM access);

// Whether a file test of path must run with redirection off: under WOW64,
// for a path inside systemFolder (letter case ignored).
bool NeedsNativeFileView(const std::string& path, const std::string& systemFolder, bool underWow64);

// Turns file-system redirection off for the calling thread while it lives,
// when path needs it in this process; does nothing otherwise.
class NativeFileView {
 public:
  explicit NativeFileView(const std::string& path);
  ~NativeFileView();
  NativeFileView(const NativeFileView&) = delete;
  NativeFileView& operator=(const NativeFileView&) = delete;
  bool Active() const { return active_; }

 private:
  void* oldValue_ = nullptr;
  bool active_ = false;
};

}  // namespace norvane
