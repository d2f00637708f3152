/*
 * Keeps one process snapshot and answers searches from it until processes are ended. Two flags
 * steer the work: valid_ means the lists can be used as they stand, stale_ means they are out of
 * date but can still seed the next snapshot. EnsureSnapshot rebuilds according to them, ending
 * processes moves the cache from the first state to the second, and Invalidate clears both.
 */
#include "scan/process_snapshot_cache.h"

#include "scan/file_tests.h"
#include "scan/process_snapshot.h"

#include <unordered_map>
#include <unordered_set>

namespace norvane {

void ProcessSnapshotCache::EnsureSnapshot() {
  if (valid_) return;
  const auto start = std::chrono::steady_clock::now();
  if (stale_) {
    // A process that runs on keeps its path and its presence answer.
    std::unordered_map<std::uint32_t, const ProcessEntry*> earlierByPid;
    // Moved to a local because earlierByPid points into it while entries_ is filled again.
    const ProcessList earlier = std::move(entries_);
    for (const ProcessEntry& entry : earlier) earlierByPid.emplace(entry.pid, &entry);
    std::unordered_set<std::uint32_t> wasPresent;
    for (const ProcessEntry& entry : present_) wasPresent.insert(entry.pid);
    entries_.clear();
    present_.clear();
    AppendProcessSnapshotAfter(earlier, entries_);
    for (const ProcessEntry& entry : entries_) {
      const auto found = earlierByPid.find(entry.pid);
      const bool runsOn = found != earlierByPid.end() && found->second->exeName == entry.exeName &&
                          found->second->path == entry.path;
      // The old answer counts only when identifier, name and path all agree; an identifier reused
      // by another program gets a new presence test.
      if (runsOn ? wasPresent.count(entry.pid) != 0 : presence_.IsPresent(entry.path)) present_.push_back(entry);
    }
    stale_ = false;
  } else {
    entries_.clear();
    // Digests are forgotten only here and in Invalidate, so they outlive a termination.
    md5ByPath_.clear();
    AppendProcessSnapshot(entries_);
    present_ = PresentPrograms(entries_, presence_);
  }
  valid_ = true;
  ++snapshotsTaken_;
  snapshotTime_ += std::chrono::steady_clock::now() - start;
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
  // attempts counts tries, so a termination that failed also makes the snapshot stale.
  if (attempts > 0 && valid_) {
    valid_ = false;
    stale_ = true;
  }
  return answer;
}

void ProcessSnapshotCache::Invalidate() {
  valid_ = false;
  stale_ = false;
  entries_.clear();
  present_.clear();
  md5ByPath_.clear();
}

}  // namespace norvane
