#include "nvscan_arguments.h"

namespace norvane {

const char kNvscanUsage[] = "usage: nvscan [--db FILE] [--report-only] [--format text|tsv] [--quarantine] [--fix]";

bool ParseNvscanArguments(int argc, char** argv, NvscanArguments& arguments, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--report-only") {
      arguments.reportOnly = true;
    } else if (option == "--quarantine") {
      arguments.quarantine = true;
    } else if (option == "--fix") {
      arguments.fix = true;
    } else if (option == "--db" || option == "--format") {
      if (i + 1 >= argc) {
        error = option + " needs a value";
        return false;
      }
      const std::string value = argv[++i];
      if (option == "--db") {
        if (value.empty()) {
          error = "--db needs a file name";
          return false;
        }
        arguments.database = value;
      } else if (value == "text") {
        arguments.format = NvscanFormat::Text;
      } else if (value == "tsv") {
        arguments.format = NvscanFormat::Tsv;
      } else {
        error = "unknown format \"" + value + "\" (text or tsv)";
        return false;
      }
    } else {
      error = "unknown argument \"" + option + "\"";
      return false;
    }
  }
  if (arguments.reportOnly && (arguments.quarantine || arguments.fix)) {
    error = std::string("--report-only changes nothing, so it cannot go with ") +
            (arguments.quarantine ? "--quarantine" : "--fix");
    return false;
  }
  return true;
}

}  // namespace norvane
