// nvscan --report FILE: the full report log without a window, through the same
// builder and writer as the Log Optimizer. The steps read the machine as the
// window's pages do: the log-mode scan, the process snapshot, the startup
// baseline beside nvscan.exe, the Runtime & Process Manager's lists.
#pragma once

#include <cstdio>
#include <string>

#include "database/database_stream.h"
#include "reports/report_log_builder.h"

namespace norvane {

struct NvscanReportRequest {
  std::string path;           // where the log goes
  ReportSections sections;
  std::string programFolder;  // RegBase.rgk and norvane.ini are read there
};

// Writes the log and prints its path on out. Exit code: 0 when the findings
// section lists nothing, 1 when it lists alerts, 2 (with the reason on err)
// when the log could not be written.
int WriteNvscanReport(const NvscanReportRequest& request, DatabaseStream& database, std::FILE* out, std::FILE* err);

}  // namespace norvane
