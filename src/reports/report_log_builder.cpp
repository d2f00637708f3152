/*
 * Runs the report's steps in a fixed order and turns the result into an outcome. An abort is no
 * exception: it clears the log's flag, which is tested between sections, and the finishing line is
 * still written. Real failures are thrown up to BuildReportLogFile, which records their text.
 */
#include "reports/report_log_builder.h"

#include <exception>

#include "base/message_slots.h"
#include "reports/report_log_file.h"

namespace norvane {
namespace {

using namespace message_slots;

void WriteTail(ReportLog& log, const ReportSections& sections, const MessageTexts& texts, ReportLogSteps& steps) {
  // Both calls run whichever boxes are ticked, because the startup and keyboard lines below also
  // read the lists reloaded here, and the detail report reads the inventory.
  steps.RefreshServices();
  steps.BuildInventory();
  // Each part checks the flag again: an abort can come while messages are
  // processed in the refreshes above.
  if (!log.InProgress()) return;
  log.Lines(DetailReportLines(texts, steps.Inventory().Lines()));
  if (sections.startup && log.InProgress()) log.Lines(StartupPlacesLines(texts, steps.Lists()));
  if (!log.InProgress()) return;
  log.Lines(KeyboardDriverLines(texts, steps.Lists().keyboardFilters, steps.Presence()));
  if (sections.services && log.InProgress()) log.Lines(ServiceLines(texts, steps.Lists().services));
}

}  // namespace

bool WriteReportLog(ReportLog& log, ReportLogOutput& output, const ReportSections& sections,
                    const MessageTexts& texts, ReportLogSteps& steps) {
  log.Begin(output);
  try {
    log.Lines(ReportHeadLines(texts, steps.Head()));
    if (sections.infected && log.InProgress()) steps.ScanInLogMode();
    log.Line("");
    if (sections.processes && log.InProgress()) steps.RefreshProcesses();
    if (sections.startup && log.InProgress()) steps.RefreshStartupBaseline();
    if (log.InProgress()) WriteTail(log, sections, texts, steps);
    // Must be read before End, which clears the flag and would make every build look aborted.
    const bool whole = log.InProgress();
    log.Line(texts[kFinishedDots]);
    log.End();
    return whole;
  } catch (...) {
    // The log must let go of the output, which the caller destroys as the exception passes.
    log.End();
    throw;
  }
}

ReportLogOutcome BuildReportLogFile(const std::string& path, ReportLog& log, const ReportSections& sections,
                                    const MessageTexts& texts, ReportLogSteps& steps) {
  ReportLogOutcome outcome;
  try {
    ReportLogFile file(path);
    outcome.aborted = !WriteReportLog(log, file, sections, texts, steps);
    file.Commit();
    // Reached only when Commit has not thrown; otherwise the file object has already removed its
    // temporary file.
    outcome.written = true;
  } catch (const std::exception& e) {
    outcome.error = e.what();
  } catch (...) {
    outcome.error = "unexpected failure";
  }
  return outcome;
}

}  // namespace norvane
