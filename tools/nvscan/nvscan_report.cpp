/*
 * Builds the report log by giving the report builder a set of steps to call back.
 * WriteNvscanReport creates the log and the steps object, and BuildReportLogFile drives them; the
 * steps share one scan state, one file inventory and one set of system tool lists, so what one
 * step loads the later ones can read. The scan step does not depend on an earlier inventory step,
 * as it fills an empty inventory itself. The exit code is taken afterwards from the alerts left in
 * the shared scan state.
 */
#include "nvscan_report.h"

#include "base/message_slots.h"
#include "locations/folder_kind.h"
#include "platform/local_time_text.h"
#include "platform/settings.h"
#include "platform/system_info.h"
#include "scan/file_tests.h"
#include "scan/inventory_builder.h"
#include "scan/live_scan_machine.h"
#include "scan/quick_scan.h"
#include "systools/inventory_sources.h"
#include "systools/process_tasks.h"
#include "systools/startup_baseline.h"
#include "systools/startup_page.h"
#include "systools/live_system_tool_machine.h"
#include "systools/system_tool_list_provider.h"

namespace norvane {
namespace {

using namespace message_slots;

MessageTexts DefaultTexts() {
  MessageTexts texts;
  texts.AssignDefaults();
  return texts;
}

// The log-mode scan's findings go to the report log; nothing is shown.
class ReportScanSink : public ScanSink {
 public:
  explicit ReportScanSink(ReportLog& log) : log_(log) {}
  void LogLine(const std::string&) override {}
  void StatusText(const std::string&) override {}
  // No list is on show, so rows just get running numbers: the first call returns 0, the next 1.
  int AddRow(const std::string&, bool) override { return rows_++; }
  void ReportLine(const std::string& line) override {
    if (log_.InProgress()) log_.Line(line);
  }
  void EndOfScan(const ScanSummary&) override {}

 private:
  ReportLog& log_;
  int rows_ = 0;
};

// Keeps references to the request, the database and the log, so all three must outlive it.
class NvscanReportSteps : public ReportLogSteps {
 public:
  NvscanReportSteps(const NvscanReportRequest& request, DatabaseStream& database, ReportLog& log, std::FILE* err)
      : request_(request),
        database_(database),
        log_(log),
        err_(err),
        texts_(DefaultTexts()),
        machine_(overrides_),
        inventory_(CompareAsSystemIgnoringCase),
        systemTools_(systemToolMachine_),
        autostart_(systemTools_, texts_) {}

  const ScanState& Scan() const { return state_; }

  ReportHead Head() override {
    const Settings settings = LoadSettings(request_.programFolder + kSettingsFileName);
    return {ShortDateText(), LongTimeText(), SystemName(),
            {settings.reportAuthor, settings.reportWeb, settings.reportEmail}};
  }

  void ScanInLogMode() override {
    // The log-mode scan uses the inventory as it is; a first one is built so
    // that records known only by their MD5 can be found.
    if (inventory_.Empty()) BuildInventory();
    ReportScanSink sink(log_);
    QuickScanOptions options;
    options.logMode = true;
    QuickScan(database_, inventory_, state_, texts_, machine_, sink).Run(options);
  }

  void RefreshProcesses() override {
    SystemFilePresence presence;
    log_.WriteProcessSection(texts_[kRunningProcesses], ListTaskPaths(presence));
  }

  void RefreshStartupBaseline() override {
    // The read stands first in the condition so that the baseline is refreshed even when the log
    // is not in progress. A baseline file without a count adds no lines.
    if (ReadBaseline() && log_.InProgress()) log_.Lines(StartupBaselineLogLines(systemTools_.Lists().startupBaseline));
  }

  void RefreshServices() override {
    // A place that cannot be read is only reported on err here: the callback returns nothing, and
    // the exit code does not depend on it.
    systemTools_.Reload([this](SystemToolList, const std::string& error) {
      std::fprintf(err_, "nvscan: an autostart place could not be read: %s\n", error.c_str());
    });
  }

  void BuildInventory() override {
    // The inventory's "RegRun " lines come from the startup baseline as the
    // window's startup page lists it from the start; without that section it
    // is read here.
    if (!baselineRead_) ReadBaseline();
    ProcessInventorySource processes(machine_.Processes());
    // These are borrowed pointers, and processes lives in this stack frame, so the vector must not
    // outlast the call.
    std::vector<InventorySource*> sources = {&processes};
    for (InventorySource* source : autostart_.All()) sources.push_back(source);
    BuildFileInventory(inventory_, sources);
  }

  const FileInventory& Inventory() override { return inventory_; }
  const SystemToolLists& Lists() override { return systemTools_.Lists(); }
  FilePresence& Presence() override { return presence_; }

 private:
  // The values of the baseline's keys; false when the file has no count.
  bool ReadBaseline() {
    // Set before the read, so a baseline that fails to load still counts as read and
    // BuildInventory does not try it again.
    baselineRead_ = true;
    return systemTools_.ReloadStartupBaseline(request_.programFolder + kStartupBaselineFileName);
  }

  const NvscanReportRequest& request_;
  DatabaseStream& database_;
  ReportLog& log_;
  std::FILE* err_;
  MessageTexts texts_;
  // Members are initialised in the order of these declarations, and some are built from others:
  // overrides_ must stand before machine_, systemToolMachine_ before systemTools_, and both texts_
  // and systemTools_ before autostart_.
  FolderOverrides overrides_;
  LiveScanMachine machine_;
  FileInventory inventory_;
  ScanState state_;
  LiveSystemToolMachine systemToolMachine_;
  SystemToolListProvider systemTools_;
  bool baselineRead_ = false;
  AutostartInventorySources autostart_;
  SystemFilePresence presence_;
};

}  // namespace

int WriteNvscanReport(const NvscanReportRequest& request, DatabaseStream& database, std::FILE* out, std::FILE* err) {
  ReportLog log;
  NvscanReportSteps steps(request, database, log, err);
  const MessageTexts texts = DefaultTexts();
  const ReportLogOutcome outcome = BuildReportLogFile(request.path, log, request.sections, texts, steps);
  if (!outcome.written) {
    std::fprintf(err, "nvscan: %s: %s\n", texts[kErrorWritingLog].c_str(), outcome.error.c_str());
    return 2;
  }
  std::fprintf(out, "%s\n", request.path.c_str());
  return steps.Scan().alerts.Empty() ? 0 : 1;
}

}  // namespace norvane
