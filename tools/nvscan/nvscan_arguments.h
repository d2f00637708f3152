// nvscan [--db FILE] [--report-only] [--no-ignore] [--only ROW[,ROW...]] [--format text|tsv]
//        [--full [--drives C:[,D:...]]] [--quarantine] [--fix]
// nvscan --list-quarantine [--format text|tsv]
// nvscan --restore N
// nvscan --update
// nvscan [--db FILE] --report FILE [--sections LIST]
#pragma once

#include <string>
#include <vector>

#include "locations/scan_folder_rows.h"
#include "reports/report_log_builder.h"

namespace norvane {

enum class NvscanFormat { Text, Tsv };

struct NvscanArguments {
  std::string database;  // empty: files.dat in the program folder
  bool reportOnly = false;
  // Scan what "FileIgnoreL.fil" beside nvscan.exe names, too.
  bool noIgnore = false;
  // Only the records whose folder rows (as the Scan with Options window lists
  // them) are all among these.
  bool onlyGiven = false;
  ScanFolderRowSet onlyRows;
  NvscanFormat format = NvscanFormat::Text;
  // After the scan: copy the alerted files into the quarantine, then clean
  // them; each without a question. Neither goes with --report-only.
  bool quarantine = false;
  bool fix = false;
  // After the quick scan: look on the fixed drives (or those --drives names,
  // as roots "C:\\") for copies of the alerted files; they join the alerts.
  bool full = false;
  std::vector<std::string> drives;
  // Commands on the quarantine beside nvscan.exe, in place of a scan.
  bool listQuarantine = false;
  int restoreEntry = 0;  // 1-based, in the order of --list-quarantine; 0 for none
  // Brings the database up to date from the update server, in place of a scan.
  bool update = false;
  // The full report log into this file, in place of the scan's own output.
  std::string report;
  // Its sections: a comma-separated subset of infected,processes,startup,services
  // (an empty list leaves all four out).
  ReportSections sections;
  bool sectionsGiven = false;
};

extern const char kNvscanUsage[];

// False, with a message, for anything but the options above, for
// --report-only with --quarantine or --fix (a report changes nothing), and for
// a quarantine command with anything but --format, for --update with anything,
// for --report with anything but --db and --sections, for --sections
// without --report, for --drives without --full or with a name that is no
// drive letter, and for an --only list with a name no row has.
bool ParseNvscanArguments(int argc, char** argv, NvscanArguments& arguments, std::string& error);

}  // namespace norvane
