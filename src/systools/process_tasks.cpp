#include "systools/process_tasks.h"

#include <windows.h>

#include "scan/process_snapshot.h"

namespace norvane {
namespace {

// The part after the last backslash: the name terminate-by-name compares.
std::string ProgramFileName(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// TerminateProcess only starts the end of a process; until its image is
// unmapped the file cannot be deleted.
bool DeleteWhenReleased(const std::string& path) {
  const ULONGLONG deadline = GetTickCount64() + kDeleteWaitMs;
  for (;;) {
    if (DeleteFileA(path.c_str())) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return false;
    if (GetTickCount64() >= deadline) return false;
    Sleep(100);
  }
}

}  // namespace

std::vector<std::string> ListTaskPaths(FilePresence& presence) {
  ProcessList snapshot;
  AppendProcessSnapshot(snapshot);
  std::vector<std::string> paths;
  for (const ProcessEntry& entry : PresentPrograms(snapshot, presence)) paths.push_back(entry.path);
  return paths;
}

void EndTasks(const std::vector<std::string>& paths, bool deleteFiles, FilePresence& presence,
              const std::function<void(const std::string& path)>& deleteFailed) {
  for (const std::string& path : paths) {
    TerminateByFileName(ProgramFileName(path));
    if (!deleteFiles || !presence.IsPresent(path)) continue;
    if (!DeleteWhenReleased(path) && deleteFailed) deleteFailed(path);
  }
}

}  // namespace norvane
