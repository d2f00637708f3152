// The Report Manager's rows as this machine gives them: running processes,
// the extended startup places, the baseline keys of "RegBase.rgk" and the
// disk.
#pragma once

#include <string>
#include <vector>

#include "reports/report_rows.h"
#include "scan/file_tests.h"
#include "scan/path_normalisation.h"
#include "systools/system_tool_list_provider.h"

namespace norvane {

class LiveReportRowMachine : public ReportRowMachine {
 public:
  // baselineFile: the full path of "RegBase.rgk". systemTools, when given,
  // collects the extended startup files into its program-wide list.
  explicit LiveReportRowMachine(std::string baselineFile, SystemToolListProvider* systemTools = nullptr);

  std::vector<std::string> RunningProgramPaths() override;
  bool FileExists(const std::string& path) override;
  std::int32_t FileSize(const std::string& path) override;
  std::vector<std::string> ExtendedStartupFiles() override;
  std::vector<StartupValueText> StartupValues() override;
  std::string NormalisePath(const std::string& text) override;
  void ProcessMessages() override;

 private:
  std::string baselineFile_;
  SystemToolListProvider* systemTools_;
  SystemFilePresence disk_;
  MemoFilePresence presence_{disk_};
  PathNormaliser normaliser_;
};

}  // namespace norvane
