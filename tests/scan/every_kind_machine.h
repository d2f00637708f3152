// A machine state with one database record of every kind, each with a planted
// hit, plus a miss and a repeated hit: files, an infected folder, wildcard,
// range and name-pattern names, programs running under threat names, an MD5-only
// record and records under the Windows and system folder markers. The quick
// scan's tests and the main window's scan test run it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "planted_machine.h"

namespace norvane {

class EveryKindMachine {
 public:
  // Plants everything below planted's root, which must be "%%WinTemp%%\nvq\":
  // the records name it.
  explicit EveryKindMachine(PlantedMachine& planted);

  // The database records, header and terminator excluded; the header is line 1,
  // so lines[i] is database line i + 2.
  std::vector<std::string> lines;

  // The planted hits, by the record that finds them.
  std::string plain, noLookup, wild, range, digits, imitated, marker, system, md5Program;
  // The helpers running under threat names.
  DWORD helpPid = 0, twinPid = 0, md5Pid = 0, runnerPid = 0;
  std::vector<DWORD> RunningThreats() const { return {helpPid, twinPid, md5Pid, runnerPid}; }
};

}  // namespace norvane
