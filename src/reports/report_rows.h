// The rows of the Report Manager: every program file the machine runs or loads
// at start, with its size, in six kinds and in a fixed order. Built without a
// window from a ReportRowMachine, so the order and the rules are tested
// natively; the window keeps the rows and shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "systools/system_tool_lists.h"

namespace norvane {

// In the order the refresh adds them.
enum class ReportRowKind { Proc, Clsid, RegStartup, Startup, Service, SystemIni };

// The row's caption: "Proc", "Clsid", "RegStartup", "Startup", "Service", "System.ini".
const char* ReportRowKindText(ReportRowKind kind);

struct ReportRow {
  ReportRowKind kind = ReportRowKind::Proc;
  // The file the row's actions work on: a normalised path, or for
  // "RegStartup" the value's data as stored (a command line, perhaps).
  std::string path;
  std::string sizeText;   // decimal; "0" when the file cannot be opened
  std::string key;        // "RegStartup": root key name + "\" + key path + "\"; else empty
  // Whether path passed the file presence test; asked only for a size of
  // "0" (the colour of such a row tells a missing file from an empty one).
  bool present = true;
  bool operator==(const ReportRow& other) const {
    return kind == other.kind && path == other.path && sizeText == other.sizeText && key == other.key &&
           present == other.present;
  }
};

// The text colour of a row: a size of "0" is red when the file is there
// (empty, or it cannot be opened) and blue when it is not (a missing file,
// or a command line with arguments); other rows keep the list's colour.
enum class ReportInk { Default, Red, Blue };
ReportInk RowInk(const ReportRow& row);

// A string value of a startup baseline key, as the "RegStartup" rows show it.
struct StartupValueText {
  std::string data;
  std::string keyText;   // root key name + "\" + key path + "\"
};

// What the refresh asks the machine. Sources that throw end their own step.
class ReportRowMachine {
 public:
  virtual ~ReportRowMachine() = default;
  // The program path of every running process, in list order.
  virtual std::vector<std::string> RunningProgramPaths() = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual std::int32_t FileSize(const std::string& path) = 0;
  // The extended startup file list, collected afresh.
  virtual std::vector<std::string> ExtendedStartupFiles() = 0;
  // The string values of the baseline keys, in record and registry order.
  virtual std::vector<StartupValueText> StartupValues() = 0;
  // The present file a command or line names, or empty.
  virtual std::string NormalisePath(const std::string& text) = 0;
  // Handles pending window messages.
  virtual void ProcessMessages() {}
};

// The rows in order: "Proc" (present programs only), "Clsid" (non-empty
// entries), "RegStartup", then "Startup", "Service" and "System.ini" from the
// lists (texts that name no present file add nothing). An error in one step
// ends that step; the rows it added stay. The lists' texts are copied first,
// so a refill of lists while messages are handled changes nothing here.
std::vector<ReportRow> BuildReportRows(ReportRowMachine& machine, const SystemToolLists& lists);

}  // namespace norvane
