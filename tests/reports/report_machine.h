// The machine state the report log tests describe, built in the Wine prefix
// and put back afterwards: two processes of one program of ours, Run values
// under both roots (one with arguments, one naming a missing file), a shortcut
// in the user's Startup folder, the test service
// running, keyboard filters with and without their driver file, "System.ini"
// and "Win.ini" lines, a browser helper object, and a threat file that the
// test database names. Also the one function that makes a log comparable.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "machine_state.h"
#include "planted_machine.h"
#include "test_services.h"

namespace norvane::testing {

inline constexpr const char* kReportServiceName = "NorvaneReportTest";
inline constexpr const char* kReportServiceDisplay = "Norvane Report Test Service";

class ReportMachine {
 public:
  ReportMachine();
  ~ReportMachine();

  // The test database: one record that names the planted threat.
  static std::vector<std::string> DatabaseLines();

  const std::string& TempFolder() const { return planted_.TempFolder(); }
  // Files the test wrote with fixed bytes: their digests and sizes are stable.
  const std::vector<std::string>& FixedFiles() const { return fixed_; }
  const std::string& Runner() const { return runner_; }

 private:
  std::string Fixed(const std::string& path);

  PlantedMachine planted_{"nvlog"};
  std::vector<std::string> fixed_;
  std::string runner_;
  RegKeyValuesGuard userRun_;
  RegKeyValuesGuard machineRun_;
  std::string link_;
  RegValueGuard upperFilters_;
  FileGuard systemIni_;
  FileGuard winIni_;
  std::unique_ptr<TestServiceSet> services_;
};

// What a log looks like once what varies from run to run is replaced, so that
// it can be compared with a stored file:
//  - the date and time of "Generated at:";
//  - the prefix's folders: the temporary folder becomes <temp>, programFolder
//    (where the log's program keeps its files) <program>, the folder of the test
//    programs <bin>, in any letter case;
//  - the program that wrote the log (selfPath: nvscan.exe, or the test program
//    for the window) becomes <self>; a test program that only started it is
//    dropped;
//  - Wine's own processes and services (paths outside those folders) are
//    dropped, and the counts of the sections they were in are checked, then
//    made those of the entries that stay, which are sorted (the order of
//    processes and of real folder names varies);
//  - the digest and size of every file the test did not plant with fixed
//    bytes become <md5> and <size>.
// A count that does not match its section is left as "(count mismatch: ...)",
// so the comparison fails and shows it.
std::string ComparableLog(const std::string& log, const std::string& programFolder, const std::string& selfPath,
                          const ReportMachine& machine);

}  // namespace norvane::testing
