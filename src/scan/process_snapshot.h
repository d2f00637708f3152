// Running processes: the snapshot with full program paths, the running-program
// search and terminate-by-file-name, each asking the system afresh. Within a
// scan use ProcessSnapshotCache (scan/process_snapshot_cache.h), which gives
// the same answers from one snapshot.
#pragma once

#include <cstdint>
#include <string>

#include "scan/file_presence.h"
#include "scan/process_list.h"

namespace norvane {

// Appends one entry per running process, in snapshot order (the list is not
// cleared). False when no snapshot could be taken.
bool AppendProcessSnapshot(ProcessList& list);

// The same snapshot taken again where an earlier one of this run is known:
// an entry of earlier with the same identifier and program name is taken over
// as it is, and only the other processes are opened for their path. The names
// come from one query of the system's process list (a ToolHelp snapshot costs
// about seven times as much under Wine), in the order a snapshot has them.
bool AppendProcessSnapshotAfter(const ProcessList& earlier, ProcessList& list);

// The running-program search with a fresh snapshot: see FindProgramIn. The
// quick scan passes "\" + a file name as the fragment, so that "\evil.exe"
// finds C:\x\evil.exe but not C:\x\notevil.exe.
std::string FindRunningProgram(const std::string& fragment, const std::string& md5, FilePresence& presence);

// Ends every process whose program name is fileName (ASCII letters compared
// without case), wherever its program file lies, except this process itself
// and a process whose program file is protected (scan/protected_places.h).
// Works from a fresh snapshot. Answers the result of the last
// TerminateProcess when that was non-zero, else -1; callers ignore it.
// attempts, when given, receives the number of processes it tried to end.
std::int32_t TerminateByFileName(const std::string& fileName, int* attempts = nullptr);

}  // namespace norvane
