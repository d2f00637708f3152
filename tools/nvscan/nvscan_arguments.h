// nvscan [--db FILE] [--report-only] [--format text|tsv] [--quarantine] [--fix]
#pragma once

#include <string>

namespace norvane {

enum class NvscanFormat { Text, Tsv };

struct NvscanArguments {
  std::string database;  // empty: files.dat in the program folder
  bool reportOnly = false;
  NvscanFormat format = NvscanFormat::Text;
  // After the scan: copy the alerted files into the quarantine, then clean
  // them; each without a question. Neither goes with --report-only.
  bool quarantine = false;
  bool fix = false;
};

extern const char kNvscanUsage[];

// False, with a message, for anything but the options above, and for
// --report-only with --quarantine or --fix (a report changes nothing).
bool ParseNvscanArguments(int argc, char** argv, NvscanArguments& arguments, std::string& error);

}  // namespace norvane
