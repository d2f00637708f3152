// The program-wide objects that live from start-up to exit. Created once by the
// start-up sequence and handed by reference to the windows and engines that use them.
#pragma once

#include <string>
#include <vector>

#include "base/message_texts.h"
#include "platform/settings.h"
#include "database/database_stream.h"
#include "ignore/ignore_lists.h"
#include "locations/folder_kind.h"
#include "quarantine/quarantine_coding.h"
#include "quarantine/quarantine_store.h"
#include "reports/report_log.h"
#include "scan/file_inventory.h"
#include "scan/scan_state.h"
#include "systools/live_system_tool_machine.h"
#include "systools/system_tool_list_provider.h"

namespace norvane {

struct SharedObjects {
  MessageTexts texts;
  DatabaseStream database;       // the threat database, plain text
  DatabaseStream language;       // the image of a language file
  std::vector<std::string> scanLog;     // lines written by the scan and the fix
  ReportLog reportLog;           // the full report log while it is built, and the log-in-progress flag
  std::string programFolder;     // ends with a backslash
  Settings settings;             // from "norvane.ini"; defaults until read at start-up
  // "files.dat" was read. Without it the database is empty, and a scan must say
  // so rather than report the computer clean.
  bool databaseLoaded = false;
  ScanState scan;                // alerts, infected summary, abort request
  FileInventory inventory;       // programs of processes and autostart places, rebuilt by each scan
  FolderOverrides folderOverrides;  // Scan with Options: where special folders are, for this run
  // The startup entries, services, keyboard filters, ini lines, extended
  // startup files and startup baseline values that the Runtime & Process
  // Manager and the main window's pages show and change, and the file
  // inventory, the report log and the Report Manager read; their one owner.
  LiveSystemToolMachine systemToolMachine;
  SystemToolListProvider systemTools{systemToolMachine};
  // The quarantine beside the program, keyed by the password setting; set up
  // again once the settings are read.
  QuarantineStore quarantine{"", kDefaultQuarantinePassword};
  // Files, folders and registry values the user wants left alone, from the
  // program folder's list files.
  IgnoreLists ignoreLists;
};

}  // namespace norvane
