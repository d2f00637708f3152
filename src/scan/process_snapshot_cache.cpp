#include "scan/process_snapshot_cache.h"

#include "scan/file_tests.h"
#include "scan/process_snapshot.h"

namespace norvane {

void ProcessSnapshotCache::EnsureSnapshot() {
  if (valid_) return;
  entries_.clear();
  md5ByPath_.clear();
  AppendProcessSnapshot(entries_);
  present_ = PresentPrograms(entries_, presence_);
  valid_ = true;
  ++snapshotsTaken_;
}

const ProcessList& ProcessSnapshotCache::Entries() {
  EnsureSnapshot();
  return entries_;
}

std::string ProcessSnapshotCache::FindRunningProgram(const std::string& fragment, const std::string& md5) {
  EnsureSnapshot();
  return FindProgramIn(present_, fragment, md5, [this](const std::string& path) {
    auto found = md5ByPath_.find(path);
    if (found == md5ByPath_.end()) found = md5ByPath_.emplace(path, FileMd5Text(path)).first;
    return found->second;
  });
}

std::int32_t ProcessSnapshotCache::TerminateByFileName(const std::string& fileName) {
  // Never answered from the cached snapshot: a program started since it was
  // taken must be ended too.
  int attempts = 0;
  const std::int32_t answer = norvane::TerminateByFileName(fileName, &attempts);
  processesTargeted_ += attempts;
  if (attempts > 0) Invalidate();
  return answer;
}

void ProcessSnapshotCache::Invalidate() {
  valid_ = false;
  entries_.clear();
  present_.clear();
  md5ByPath_.clear();
}

}  // namespace norvane
