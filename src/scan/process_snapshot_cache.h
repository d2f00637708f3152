// One process snapshot shared by every question of a scan. A snapshot with
// full paths costs tens of milliseconds under Wine, and the quick scan asks for
// one at nearly every record. The search answers from it; ending processes
// always looks afresh, since a program may start at any time. The snapshot
// taken after a process was ended asks only the processes it has not seen
// for their paths and presence.
//
// Usage (one cache per scan):
//   ProcessSnapshotCache processes(presence);
//   processes.FindRunningProgram("\\" + filePart, "");    // snapshot taken once
//   processes.TerminateByFileName(FileNameOf(hit));        // invalidates when it ended something
//   processes.Entries();                                   // e.g. for the inventory's "Proc " lines
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "scan/file_presence.h"
#include "scan/process_list.h"

namespace norvane {

class ProcessSnapshotCache {
 public:
  // presence decides which entries the running-program search keeps.
  explicit ProcessSnapshotCache(FilePresence& presence) : presence_(presence) {}

  // Every process of the current snapshot in snapshot order (empty when none
  // could be taken); the snapshot is taken on first use. The reference holds
  // until the next termination through this cache or Invalidate.
  const ProcessList& Entries();
  // The running-program search (see FindProgramIn) over the current snapshot.
  // MD5 texts of running programs are computed once per snapshot.
  std::string FindRunningProgram(const std::string& fragment, const std::string& md5);
  // TerminateByFileName of scan/process_snapshot.h, always from a fresh
  // snapshot; the cached one is dropped when a process was ended.
  std::int32_t TerminateByFileName(const std::string& fileName);

  // Drops the snapshot; the next question takes a new one, from nothing.
  void Invalidate();
  // Number of full snapshots taken so far (tests and benchmarks).
  int SnapshotsTaken() const { return snapshotsTaken_; }
  // The time those snapshots took, the presence test of their paths included.
  std::chrono::steady_clock::duration SnapshotTime() const { return snapshotTime_; }
  // Number of processes TerminateByFileName tried to end so far.
  int ProcessesTargeted() const { return processesTargeted_; }

 private:
  void EnsureSnapshot();

  FilePresence& presence_;
  bool valid_ = false;
  // The snapshot is out of date because processes were ended, but still
  // tells the processes that run on.
  bool stale_ = false;
  ProcessList entries_;
  ProcessList present_;
  std::unordered_map<std::string, std::string> md5ByPath_;
  int snapshotsTaken_ = 0;
  std::chrono::steady_clock::duration snapshotTime_{};
  int processesTargeted_ = 0;
};

}  // namespace norvane
