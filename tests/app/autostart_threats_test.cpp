// Threats that only an autostart place names: a program started by a Run value
// and one that only a service runs, neither running nor named by a path in the
// database (MD5-only records). The main window's scan and nvscan build their
// file inventories from the same sources, so both find them.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/data_file.h"
#include "machine_state.h"
#include "planted_machine.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "scan_test_support.h"
#include "test_services.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string CodedDatabase(const std::vector<std::string>& lines) {
  const std::string text = DatabaseText(lines);
  const std::vector<std::uint8_t> image = EncodePlainDataFile(std::vector<std::uint8_t>(text.begin(), text.end()));
  return std::string(image.begin(), image.end());
}

class AutostartThreatsTest : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(services_.Ready());
    runThreat_ = planted_.Plant("startup\\nvautorun.exe", "program that only a Run value starts");
    serviceThreat_ = planted_.Plant("service\\nvautosvc.exe", "program that only a service runs");
    WriteRegString(HKEY_CURRENT_USER, kRunKey, "nvauto_run", "\"" + runThreat_ + "\" /background");
    services_.Add("NorvaneAutoThreat", "Norvane Auto Threat", "\"" + serviceThreat_ + "\" -k netsvcs");
    database_ = CodedDatabase({
        "[Start]",
        "/" + FileMd5Text(runThreat_) + "/[Trojan.RunOnly]::",
        "/" + FileMd5Text(serviceThreat_) + "/[Trojan.ServiceOnly]::",
    });
  }

  // Both as path normalisation gives them (lower case).
  std::vector<std::string> Expected() const { return {ToLowerAscii(runThreat_), ToLowerAscii(serviceThreat_)}; }

  PlantedMachine planted_{"nvauto"};
  TestServiceSet services_;
  RegValueGuard run_{HKEY_CURRENT_USER, kRunKey, "nvauto_run"};
  std::string runThreat_, serviceThreat_, database_;
};

TEST_F(AutostartThreatsTest, FoundByTheMainWindowsScan) {
  WriteWholeFile(folder.Folder() + "files.dat", database_);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "RegBase.rgk").c_str(), (folder.Folder() + "RegBase.rgk").c_str(),
                        FALSE));
  OpenWindows();
  SendMessageA(form().hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);   // lists the startup page
  ui.answers = {IDYES, IDOK, IDNO};
  Click(form().Button1);
  std::vector<std::string> found;
  for (const TFileList& alert : shared.scan.alerts.Items()) found.push_back(alert.Path);
  EXPECT_EQ(found, Expected());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Infected with Trojan.RunOnly", "Infected with Trojan.ServiceOnly"}));
}

TEST_F(AutostartThreatsTest, FoundByNvscan) {
  // nvscan reads RegBase.rgk beside itself.
  const std::string program = planted_.MakeFolder("program") + "\\";
  const std::string bin = TestProgramFolder();
  ASSERT_TRUE(CopyFileA((bin + "nvscan.exe").c_str(), (program + "nvscan.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA((bin + "RegBase.rgk").c_str(), (program + "RegBase.rgk").c_str(), FALSE));
  WriteWholeFile(program + "threats.dat", database_);
  std::string out, err;
  const int code = RunProgramCapturing(program + "nvscan.exe",
                                       "--db \"" + program + "threats.dat\" --report-only --format tsv", program, out,
                                       err);
  ASSERT_EQ(code, 1) << out << err;
  std::vector<std::string> found;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = std::min(out.find('\n', at), out.size());
    std::string line = out.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // kind, threat, path, MD5, database line
    const std::size_t first = line.find('\t'), second = line.find('\t', first + 1);
    if (second != std::string::npos) found.push_back(line.substr(second + 1, line.find('\t', second + 1) - second - 1));
    at = end + 1;
  }
  EXPECT_EQ(found, Expected()) << out;
  EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace norvane::testing
