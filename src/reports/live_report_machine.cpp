/*
 * Answers the report builder's questions from the live system. Each call reads afresh, except that
 * presence answers go through presence_, which the path normaliser uses as well, so both judge a
 * file by the same source. Failures to list processes leave as an exception rather than as an
 * empty answer.
 */
#include "reports/live_report_machine.h"

#include <stdexcept>

#include "locations/system_folders.h"
#include "platform/registry.h"
#include "scan/file_tests.h"
#include "scan/process_snapshot.h"
#include "systools/extended_startup.h"
#include "systools/startup_baseline.h"
#include "ui/message_pump.h"

namespace norvane {

// Members are built in the order of their declarations: disk_, then presence_, then normaliser_,
// which is handed presence_ here. Keep that order in the class.
LiveReportRowMachine::LiveReportRowMachine(std::string baselineFile, SystemToolListProvider* systemTools)
    : baselineFile_(std::move(baselineFile)),
      systemTools_(systemTools),
      normaliser_(QuerySystemFolders(), presence_) {}

std::vector<std::string> LiveReportRowMachine::RunningProgramPaths() {
  ProcessList processes;
  // A failed snapshot must not pass for a machine without running programs.
  if (!AppendProcessSnapshot(processes)) throw std::runtime_error("no process snapshot");
  std::vector<std::string> paths;
  for (const ProcessEntry& entry : processes) paths.push_back(entry.path);
  return paths;
}

bool LiveReportRowMachine::FileExists(const std::string& path) { return presence_.IsPresent(path); }

// The qualified name is needed: a plain FileSize would find this method again and call itself
// without end.
std::int32_t LiveReportRowMachine::FileSize(const std::string& path) { return norvane::FileSize(path); }

std::vector<std::string> LiveReportRowMachine::ExtendedStartupFiles() {
  // Without a provider the files are collected for this call alone; with one, its shared list is
  // reloaded first and then returned.
  if (!systemTools_) return CollectExtendedStartupFiles(ui::ProcessMessages);
  systemTools_->ReloadExtendedStartupFiles(ui::ProcessMessages);
  return systemTools_->Lists().extendedStartupFiles;
}

std::vector<StartupValueText> LiveReportRowMachine::StartupValues() {
  std::vector<StartupValueText> values;
  // Each key text ends in a backslash: root name "R" and key path "A\B" give "R\A\B\".
  for (const StartupF& value : ListStartupValues(ReadStartupBaseline(baselineFile_).records))
    values.push_back({value.data, RootKeyNameForCode(value.rootCode) + "\\" + value.keyPath + "\\"});
  return values;
}

std::string LiveReportRowMachine::NormalisePath(const std::string& text) { return normaliser_.Normalise(text); }

void LiveReportRowMachine::ProcessMessages() { ui::ProcessMessages(); }

}  // namespace norvane
