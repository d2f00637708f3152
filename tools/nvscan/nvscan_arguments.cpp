/*
 * Turns the command line into a filled NvscanArguments or a message saying why it was refused. A
 * first pass reads the options from left to right, handing lists and numbers to small parsers that
 * check their own syntax. Once everything is read, a second pass refuses options that do not go
 * together, so their order on the command line does not matter there. Its checks build on each
 * other: each later one may rely on what the earlier ones have ruled out. Callers should use the
 * result only after a true return, since a refused line leaves it partly filled.
 */
#include "nvscan_arguments.h"

namespace norvane {

// The program prints this under the message of a refused command line. It has no final line break
// because the printing function adds one.
const char kNvscanUsage[] =
    "usage: nvscan [--db FILE] [--report-only] [--no-ignore] [--only ROW[,ROW...]] [--format text|tsv]\n"
    "              [--full [--drives C:[,D:...]]] [--quarantine] [--fix]\n"
    "       nvscan --list-quarantine [--format text|tsv]\n"
    "       nvscan --restore N\n"
    "       nvscan --update\n"
    "       nvscan [--db FILE] --report FILE [--sections infected,processes,startup,services]";

namespace {

// A whole positive decimal number that fits an int; 0 for anything else.
int EntryNumber(const std::string& text) {
  // Nine digits reach 999999999 at most, below the 2147483647 of a 32-bit int, so stoi cannot
  // throw. Signs and spaces are refused, while leading zeros pass: "007" gives 7. A plain "0"
  // gives 0 and so counts as invalid, which suits a 1-based entry number.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(text);
}

// The scan's options, named for the message that refuses one beside a quarantine command.
const char* ScanOptionIn(const NvscanArguments& arguments) {
  // The first match is the one the message names. --drives needs no line here because it is
  // refused earlier unless --full is there too, and --full is listed. --report has been checked
  // against the quarantine commands before this is called.
  if (!arguments.database.empty()) return "--db";
  if (arguments.reportOnly) return "--report-only";
  if (arguments.noIgnore) return "--no-ignore";
  if (arguments.onlyGiven) return "--only";
  if (arguments.quarantine) return "--quarantine";
  if (arguments.fix) return "--fix";
  if (arguments.full) return "--full";
  return nullptr;
}

// Drive roots from "C:,d,E:\\": a letter, with or without its colon and
// backslash; at least one.
bool ParseDrives(const std::string& list, std::vector<std::string>& roots, std::string& error) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    // With "C:,d" the first comma is at 2, giving "C:" and a new start of 3; no further comma is
    // found, so the rest, "d", is the last name. An empty list, a doubled comma or a trailing one
    // yields an empty name, which fails the letter test below.
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const bool letter = !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (!letter || !(name.size() == 1 || name.substr(1) == ":" || name.substr(1) == ":\\")) {
      error = "--drives takes drive letters, comma-separated (C:,D:), not \"" + name + "\"";
      return false;
    }
    // Clearing bit 0x20 makes an ASCII letter upper case: 'd' is 0x64 and becomes 0x44, 'D'. This
    // holds because the name was checked to start with a letter. Roots are appended, so a second
    // --drives adds to the first.
    roots.push_back(std::string(1, static_cast<char>(name[0] & ~0x20)) + ":\\");
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// The report's sections from "a,b,...": each name once at most, none unknown.
bool ParseSections(const std::string& list, ReportSections& sections, std::string& error) {
  // Start from nothing, so that the list names exactly what is wanted and a later --sections
  // replaces an earlier one.
  sections = {false, false, false, false};
  // Must come before the loop, which would take the empty text for an unknown section name.
  if (list.empty()) return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Points at the flag the name stands for, so one null test covers unknown and empty names
    // alike. A repeated name sets the same flag again and changes nothing.
    bool* flag = name == "infected"    ? &sections.infected
                 : name == "processes" ? &sections.processes
                 : name == "startup"   ? &sections.startup
                 : name == "services"  ? &sections.services
                                       : nullptr;
    if (!flag) {
      error = "unknown section \"" + name + "\" (infected, processes, startup, services, comma-separated)";
      return false;
    }
    *flag = true;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Options that do not go with --report, for the message that refuses one.
const char* NonReportOptionIn(const NvscanArguments& arguments, bool formatGiven) {
  // As above, the first match is named. --drives is covered by --full, and --update has been
  // refused beside other arguments by then.
  if (arguments.reportOnly) return "--report-only";
  if (arguments.onlyGiven) return "--only";
  if (arguments.quarantine) return "--quarantine";
  if (arguments.fix) return "--fix";
  if (arguments.full) return "--full";
  if (arguments.listQuarantine) return "--list-quarantine";
  if (arguments.restoreEntry > 0) return "--restore";
  // The format value cannot tell this: it is Text both by default and after "--format text", hence
  // the separate flag.
  if (formatGiven) return "--format";
  return nullptr;
}

}  // namespace

// Index 0 is the program's name, so reading starts at 1. An option with a value takes it with ++i,
// which keeps the loop from reading that value as an option of its own. Each such branch first
// checks that a next argument exists.
bool ParseNvscanArguments(int argc, char** argv, NvscanArguments& arguments, std::string& error) {
  bool formatGiven = false;
  bool drivesGiven = false;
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
    } else if (option == "--full") {
      arguments.full = true;
    } else if (option == "--drives") {
      if (i + 1 >= argc) {
        error = "--drives needs a list of drives (C:,D:)";
        return false;
      }
      drivesGiven = true;
      if (!ParseDrives(argv[++i], arguments.drives, error)) return false;
    } else if (option == "--update") {
      arguments.update = true;
    } else if (option == "--list-quarantine") {
      arguments.listQuarantine = true;
    } else if (option == "--restore") {
      // The order inside the condition matters: the bounds test must fail first for ++i not to run
      // past the end. The number is stored as it is tested, and 0 stands for both "invalid" here
      // and "no restore" later.
      if (i + 1 >= argc || (arguments.restoreEntry = EntryNumber(argv[++i])) == 0) {
        error = "--restore needs an entry number (1, 2, ... as --list-quarantine prints them)";
        return false;
      }
    } else if (option == "--only") {
      if (i + 1 >= argc) {
        error = "--only needs a list of folder rows (WinTemp, root, ... comma-separated)";
        return false;
      }
      // Kept apart from the rows because the scan is restricted on this flag, not on what the set
      // holds.
      arguments.onlyGiven = true;
      if (!ParseScanFolderRowList(argv[++i], arguments.onlyRows, error)) return false;
    } else if (option == "--report" || option == "--sections") {
      // An empty list is the empty subset: the log without the four optional sections.
      if (i + 1 >= argc || (option == "--report" && std::string(argv[i + 1]).empty())) {
        error = option + (option == "--report" ? " needs a file name" : " needs a list of sections");
        return false;
      }
      const std::string value = argv[++i];
      if (option == "--report") {
        arguments.report = value;
      } else {
        arguments.sectionsGiven = true;
        if (!ParseSections(value, arguments.sections, error)) return false;
      }
    } else if (option == "--db" || option == "--format") {
      if (i + 1 >= argc) {
        error = option + " needs a value";
        return false;
      }
      const std::string value = argv[++i];
      formatGiven = formatGiven || option == "--format";
      if (option == "--db") {
        // An empty database stands for the default file, so an empty name must not pass for a
        // chosen one.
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
  // argc counts the program's name, so "nvscan --update" makes 2 and anything more is refused,
  // even a second --update.
  if (arguments.update && argc > 2) {
    error = "--update goes alone";
    return false;
  }
  if (drivesGiven && !arguments.full) {
    error = "--drives chooses the drives of --full: give --full too";
    return false;
  }
  if (arguments.sectionsGiven && arguments.report.empty()) {
    error = "--sections chooses the sections of --report FILE: give --report too";
    return false;
  }
  // Runs before the quarantine checks, so --report beside --restore gets the message about
  // --report.
  if (!arguments.report.empty()) {
    if (const char* other = NonReportOptionIn(arguments, formatGiven)) {
      error = std::string("--report writes the full report log, so it cannot go with ") + other;
      return false;
    }
  }
  if (arguments.listQuarantine && arguments.restoreEntry > 0) {
    error = "--list-quarantine and --restore are two commands: give one";
    return false;
  }
  // --format is not refused here, since the quarantine list is printed in either format.
  if (arguments.listQuarantine || arguments.restoreEntry > 0) {
    if (const char* scanOption = ScanOptionIn(arguments)) {
      error = std::string(arguments.listQuarantine ? "--list-quarantine" : "--restore") +
              " scans nothing, so it cannot go with " + scanOption;
      return false;
    }
  }
  // When both were given, the message names --quarantine.
  if (arguments.reportOnly && (arguments.quarantine || arguments.fix)) {
    error = std::string("--report-only changes nothing, so it cannot go with ") +
            (arguments.quarantine ? "--quarantine" : "--fix");
    return false;
  }
  return true;
}

}  // namespace norvane
