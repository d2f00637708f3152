// A process snapshot as data, and the pure rules that the running-program
// search and terminate-by-name apply to it. The snapshot itself is taken in
// scan/process_snapshot.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scan/file_presence.h"

namespace norvane {

struct ProcessEntry {
  // Full path of the program file; "System Idle Process" for identifier 0; the
  // snapshot's program name when the process cannot be opened; empty when it
  // opens but its path cannot be read.
  std::string path;
  std::uint32_t pid = 0;
  // The program name exactly as the snapshot reports it (terminate-by-name
  // compares this one, not the full path).
  std::string exeName;
};

using ProcessList = std::vector<ProcessEntry>;

// The entries whose path passes the presence test, in snapshot order. (The
// search removes failing entries one by one and restarts after each removal;
// with one answer per path that is the same as filtering once.)
ProcessList PresentPrograms(const ProcessList& entries, FilePresence& presence);

// Running-program search over entries that already passed the presence test:
// with a fragment, the first entry whose lower-cased path contains the
// lower-cased fragment; otherwise, with an MD5 text, the first whose file MD5
// text equals it exactly; else, or when nothing matches, the empty text.
std::string FindProgramIn(const ProcessList& presentEntries, const std::string& fragment, const std::string& md5,
                          const std::function<std::string(const std::string& path)>& md5Of);

// Terminate-by-name: the snapshot's program name, or its last path component,
// equals the given name when ASCII letters are compared without case.
bool ProcessNameMatches(const std::string& exeName, const std::string& fileName);

}  // namespace norvane
