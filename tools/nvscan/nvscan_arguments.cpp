#include "nvscan_arguments.h"

namespace norvane {

const char kNvscanUsage[] =
    "usage: nvscan [--db FILE] [--report-only] [--no-ignore] [--format text|tsv] [--quarantine] [--fix]\n"
    "       nvscan --list-quarantine [--format text|tsv]\n"
    "       nvscan --restore N\n"
    "       nvscan --update";

namespace {

// A whole positive decimal number that fits an int; 0 for anything else.
int EntryNumber(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(text);
}

// The scan's options, named for the message that refuses one beside a quarantine command.
const char* ScanOptionIn(const NvscanArguments& arguments) {
  if (!arguments.database.empty()) return "--db";
  if (arguments.reportOnly) return "--report-only";
  if (arguments.noIgnore) return "--no-ignore";
  if (arguments.quarantine) return "--quarantine";
  if (arguments.fix) return "--fix";
  return nullptr;
}

}  // namespace

bool ParseNvscanArguments(int argc, char** argv, NvscanArguments& arguments, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--report-only") {
      arguments.reportOnly = true;
    } else if (option == "--no-ignore") {
      arguments.noIgnore = true;
    } else if (option == "--quarantine") {
      arguments.quarantine = true;
    } else if (option == "--fix") {
      arguments.fix = true;
    } else if (option == "--update") {
      arguments.update = true;
    } else if (option == "--list-quarantine") {
      arguments.listQuarantine = true;
    } else if (option == "--restore") {
      if (i + 1 >= argc || (arguments.restoreEntry = EntryNumber(argv[++i])) == 0) {
        error = "--restore needs an entry number (1, 2, ... as --list-quarantine prints them)";
        return false;
      }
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
  if (arguments.update && argc > 2) {
    error = "--update goes alone";
    return false;
  }
  if (arguments.listQuarantine && arguments.restoreEntry > 0) {
    error = "--list-quarantine and --restore are two commands: give one";
    return false;
  }
  if (arguments.listQuarantine || arguments.restoreEntry > 0) {
    if (const char* scanOption = ScanOptionIn(arguments)) {
      error = std::string(arguments.listQuarantine ? "--list-quarantine" : "--restore") +
              " scans nothing, so it cannot go with " + scanOption;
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
