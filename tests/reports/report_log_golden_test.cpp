// nvscan --report on the machine state of ReportMachine, for every choice of
// sections: each log, made comparable, must equal its stored file under
// tests/reports/golden/. Run with NORVANE_UPDATE_GOLDEN=1 to write them anew
// (then read the difference before committing it).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "database/data_file.h"
#include "report_machine.h"
#include "scan_test_support.h"

namespace norvane {
namespace {

using namespace testing;

// Points into the source tree, not the build folder, so an update changes the stored files
// themselves.
std::string GoldenPath(const std::string& name) {
  return std::string(NORVANE_SOURCE_DIR) + "/tests/reports/golden/" + name + ".txt";
}

// Compares with the stored file, or stores it when asked to.
void ExpectGolden(const std::string& name, const std::string& comparable) {
  // Only the variable's presence counts, so a value of 0 also stores the logs. Nothing is compared
  // in that mode.
  if (std::getenv("NORVANE_UPDATE_GOLDEN")) {
    std::ofstream(GoldenPath(name), std::ios::binary) << comparable;
    return;
  }
  std::ifstream in(GoldenPath(name), std::ios::binary);
  // A fatal failure in this helper returns only from the helper, so the caller's loop still goes
  // on to the remaining cases.
  ASSERT_TRUE(in) << "no stored log " << GoldenPath(name);
  std::stringstream stored;
  stored << in.rdbuf();
  EXPECT_EQ(comparable, stored.str()) << name;
}

class ReportLogGolden : public ::testing::Test {
 protected:
  // One machine state serves the whole suite and is deleted after its last test.
  static void SetUpTestSuite() { machine_ = new ReportMachine(); }
  static void TearDownTestSuite() {
    delete machine_;
    machine_ = nullptr;
  }

  // Gives nvscan a folder of its own with the files it is run with. The author and web lines are
  // fixed here because they are part of the stored logs' head.
  void SetUp() override {
    // The backslash is added once here because file names are simply appended to this path.
    program_ = planted_.MakeFolder("program") + "\\";
    const std::string bin = TestProgramFolder();
    ASSERT_TRUE(CopyFileA((bin + "nvscan.exe").c_str(), (program_ + "nvscan.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((bin + "RegBase.rgk").c_str(), (program_ + "RegBase.rgk").c_str(), FALSE));
    WriteWholeFile(program_ + "norvane.ini",
                   "[Settings]\r\nReportAuthor=Author: Report Test\r\nReportWeb=http://maker.test\r\n");
    const std::string text = DatabaseText(ReportMachine::DatabaseLines());
    const std::vector<std::uint8_t> image = EncodePlainDataFile(std::vector<std::uint8_t>(text.begin(), text.end()));
    WriteWholeFile(program_ + "files.dat", std::string(image.begin(), image.end()));
  }

  // Returns the program's exit code. The options go after the quoted log path, and an empty string
  // leaves the choice of sections to nvscan.
  int Report(const std::string& options, std::string& out, std::string& err) {
    return RunProgramCapturing(program_ + "nvscan.exe", "--report \"" + program_ + "Information.txt\" " + options,
                               program_, out, err);
  }

  static ReportMachine* machine_;
  PlantedMachine planted_{"nvlogprog"};
  std::string program_;
};

ReportMachine* ReportLogGolden::machine_ = nullptr;

TEST_F(ReportLogGolden, EveryChoiceOfSectionsGivesItsStoredLog) {
  // The exit code is 1 in the two cases that scan, where the planted finding turns up, and 0 in
  // those that leave the scan out. No option at all means every section, while an empty list means
  // none.
  const struct {
    const char* name;
    const char* options;
    int exitCode;
  } cases[] = {
      {"all", "", 1},
      {"none", "--sections \"\"", 0},
      {"infected", "--sections infected", 1},
      {"processes", "--sections processes", 0},
      {"startup", "--sections startup", 0},
      {"services", "--sections services", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out, err;
    // An unexpected code ends the test here, before a log from a failed run can be compared or
    // stored.
    ASSERT_EQ(Report(c.options, out, err), c.exitCode) << out << err;
    EXPECT_EQ(out, program_ + "Information.txt\r\n");
    // Each case writes to the same path, so the log has to be read before the next run replaces
    // it.
    const std::string log = ReadWholeFile(program_ + "Information.txt");
    // The folder, program path and machine are handed over so that the log can be made comparable
    // with one stored from another run.
    ExpectGolden(c.name, ComparableLog(log, program_, program_ + "nvscan.exe", *machine_));
  }
}

}  // namespace
}  // namespace norvane
