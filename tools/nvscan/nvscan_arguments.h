// nvscan [--db FILE] [--report-only] [--format text|tsv]
#pragma once

#include <string>

namespace norvane {

enum class NvscanFormat { Text, Tsv };

struct NvscanArguments {
  std::string database;  // empty: files.dat in the program folder
  bool reportOnly = false;
  NvscanFormat format = NvscanFormat::Text;
};

extern const char kNvscanUsage[];

// False, with a message, for anything but the options above.
bool ParseNvscanArguments(int argc, char** argv, NvscanArguments& arguments, std::string& error);

}  // namespace norvane
