// nvscan: the quick scan from the command line. Loads the threat database
// ("files.dat" beside nvscan.exe unless --db names another), scans this
// machine (its file inventory from the same places as the window's: running
// processes, the startup baseline of the RegBase.rgk beside nvscan.exe, the
// Startup folders, services, "System.ini" and the extended startup places)
// and prints the alerts. --full first looks on the fixed drives (or those
// --drives names) for copies of the alerted files, which join the alerts.
// Then, when asked, --quarantine copies the
// alerted files into the quarantine beside nvscan.exe (keyed by the password
// of norvane.ini there) and --fix cleans them, with no questions; their work
// and summary lines follow the alerts (on stderr with --format tsv, so that
// stdout stays tab-separated alerts).
//
// Exit codes: 0 nothing found, 1 alerts recorded, 2 an error (bad arguments,
// a database that is missing, unreadable or holds no record, or asked work
// that was not done).
//
// --list-quarantine and --restore N work on that quarantine instead of
// scanning (see nvscan_quarantine.h for their exit codes); --update brings the
// database up to date from the update server (nvscan_update.h). --report FILE
// writes the full report log instead (see nvscan_report.h).
#include <cstdio>
#include <exception>
#include <string>

#include "base/message_texts.h"
#include "database/data_file.h"
#include "ignore/ignore_lists.h"
#include "locations/folder_kind.h"
#include "nvscan_arguments.h"
#include "nvscan_output.h"
#include "nvscan_quarantine.h"
#include "nvscan_report.h"
#include "nvscan_remedy.h"
#include "nvscan_update.h"
#include "platform/file_system.h"
#include "platform/program_folder.h"
#include "scan/full_scan.h"
#include "scan/inventory_builder.h"
#include "scan/live_full_scan_machine.h"
#include "scan/live_scan_machine.h"
#include "scan/quick_scan.h"
#include "systools/inventory_sources.h"
#include "systools/startup_baseline.h"
#include "systools/live_system_tool_machine.h"
#include "systools/system_tool_list_provider.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "nvscan: %s\n", message.c_str());
  return 2;
}

int Run(int argc, char** argv) {
  using namespace norvane;
  NvscanArguments arguments;
  std::string error;
  if (!ParseNvscanArguments(argc, argv, arguments, error)) return Fail(error + "\n" + kNvscanUsage);
  if (arguments.update) return UpdateDatabase(ProgramFolder(), stdout, stderr);
  if (arguments.listQuarantine) return ListQuarantine(ProgramFolder(), arguments.format, stdout, stderr);
  if (arguments.restoreEntry > 0) return RestoreQuarantineEntry(ProgramFolder(), arguments.restoreEntry, stdout, stderr);

  const std::string databasePath =
      arguments.database.empty() ? ProgramFolder() + "files.dat" : arguments.database;
  DatabaseStream database;
  try {
    LoadDataFile(database, databasePath);
  } catch (const std::exception& e) {
    return Fail("cannot read the threat database: " + std::string(e.what()));
  }
  if (!arguments.report.empty())
    return WriteNvscanReport({arguments.report, arguments.sections, ProgramFolder()}, database, stdout, stderr);

  MessageTexts texts;
  texts.AssignDefaults();
  FolderOverrides overrides;
  LiveScanMachine machine(overrides);
  FileInventory inventory(CompareAsSystemIgnoringCase);
  ScanState state;
  ConsoleScanSink sink;

  // The inventory reads the autostart places the window's Runtime & Process
  // Manager and startup page list, read here without them when the scan starts.
  LiveSystemToolMachine systemToolMachine;
  SystemToolListProvider systemTools(systemToolMachine);
  AutostartInventorySources autostart(systemTools, texts);

  QuickScanOptions options;
  options.reportOnly = arguments.reportOnly;
  if (arguments.onlyGiven) options.onlyRows = &arguments.onlyRows;
  // The window's file ignore list, beside the program as the window keeps it.
  IgnoreLists ignoreLists;
  const std::string ignoreListPath = ProgramFolder() + kFileIgnoreListName;
  if (!arguments.noIgnore && FileExists(ignoreListPath)) {
    if (!ignoreLists.LoadFileIgnoreList(ignoreListPath))
      std::fprintf(stderr, "nvscan: %s is damaged; only its entries before the damage are honoured\n",
                   ignoreListPath.c_str());
    options.ignoredFiles = &ignoreLists.FileIgnoreEntries();
  }
  options.prepare = [&] {
    systemTools.Reload([](SystemToolList, const std::string& error) {
      std::fprintf(stderr, "nvscan: an autostart place could not be read: %s\n", error.c_str());
    });
    systemTools.ReloadStartupBaseline(ProgramFolder() + kStartupBaselineFileName);
    ProcessInventorySource processes(machine.Processes());
    std::vector<InventorySource*> sources = {&processes};
    for (InventorySource* source : autostart.All()) sources.push_back(source);
    BuildFileInventory(inventory, sources);
  };
  const ScanSummary summary = QuickScan(database, inventory, state, texts, machine, sink).Run(options);
  if (summary.outcome == ScanOutcome::DatabaseUnavailable) {
    return Fail("the threat database " + databasePath + " holds no record (missing or unreadable); nothing was scanned");
  }

  // Copies of the alerted files elsewhere, without a question. Nothing alerted
  // means nothing to compare with: the drives are not walked.
  ScanSummary shown = summary;
  std::string fullScanText;
  if (arguments.full && !state.alerts.Empty()) {
    LiveFullScanMachine fullMachine;
    ConsoleFullScanSink fullSink(sink.log);
    FullScanOptions fullOptions;
    fullOptions.driveRoots = arguments.drives.empty() ? fullMachine.FixedDrives() : arguments.drives;
    fullOptions.ignoredFiles = options.ignoredFiles;
    const FullScanSummary full = FullScan(state, texts, fullMachine, fullSink).Run(fullOptions);
    shown.boxText = full.boxText;
    fullScanText = FullScanText(fullOptions.driveRoots, full);
  }

  const std::string out = arguments.format == NvscanFormat::Tsv
                              ? AlertsAsTsv(state.alerts.Items())
                              : AlertsAsText(state.alerts.Items(), shown, sink.log, fullScanText);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  if (state.alerts.Empty()) return 0;

  if (arguments.quarantine || arguments.fix) {
    NvscanRemedyRequest request;
    request.quarantine = arguments.quarantine;
    request.fix = arguments.fix;
    request.programFolder = ProgramFolder();
    request.honourIgnoreList = !arguments.noIgnore;
    std::FILE* work = arguments.format == NvscanFormat::Tsv ? stderr : stdout;
    if (work == stdout) std::fputs("\n", stdout);
    if (!RunNvscanRemedies(request, state, texts, work, stderr)) return 2;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(e.what());
  } catch (...) {
    return Fail("unexpected failure");
  }
}
