#include "reports/stubborn_delete.h"

#include <windows.h>

#include "base/path_text.h"
#include "platform/file_system.h"
#include "scan/process_snapshot.h"

namespace norvane {
namespace {

// A pause between tries that still handles input: each try takes a process
// snapshot, which is dear under Wine, and the file's holder needs a moment to
// let go once it is told to.
constexpr DWORD kPauseMs = 50;

}  // namespace

StubbornDelete::StubbornDelete(std::function<bool(const std::string&)> stopServiceByPath, std::function<void()> pump,
                               RetryClock::Source now)
    : stopServiceByPath_(std::move(stopServiceByPath)), pump_(std::move(pump)), clock_(std::move(now)) {}

void StubbornDelete::TryOnce(const std::string& path) {
  // An empty name would match programs whose name could not be read.
  if (path.empty()) return;
  TerminateByFileName(FileNameOf(path));
  if (pump_) pump_();
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

bool StubbornDelete::KeepTrying(const std::string& path) {
  clock_.Start();
  if (onWaiting) onWaiting(true);
  while (FileExists(path) && clock_.Seconds() <= kSeconds) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPauseMs, QS_ALLINPUT);
    if (stopServiceByPath_) stopServiceByPath_(path);
    TryOnce(path);
  }
  if (onWaiting) onWaiting(false);
  return !FileExists(path);
}

}  // namespace norvane
