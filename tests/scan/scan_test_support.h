// The pieces a quick scan test puts together under Wine: a recording sink, the
// live machine with a fixed clock, and a database image built from lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "database/database_stream.h"
#include "scan/live_scan_machine.h"
#include "recording_sink.h"

namespace norvane {

// The real machine; only the clock is fixed, so log lines can be compared.
class FixedClockMachine : public LiveScanMachine {
 public:
  using LiveScanMachine::LiveScanMachine;
  std::string TimeText() override { return "12:00:00"; }
};

// A 33-character header, the lines, and the terminator.
std::string DatabaseText(const std::vector<std::string>& lines);
DatabaseStream DatabaseOf(const std::vector<std::string>& lines);

}  // namespace norvane
