/*
 * Checks how report rows are built from a machine's answers and ready-made tool lists, with no
 * real system behind them. BuildReportRows asks a table-driven fake for processes, extended files
 * and startup values, then takes startup, service and system.ini entries from the lists and
 * normalises their texts through the same fake. The tests compare the resulting rows and their
 * order, the ink chosen for a row, the number of message pumps and the text of each kind. A source
 * or text named in the fake's failing set throws, which shows how far one error reaches.
 */
#include "reports/report_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

namespace norvane {
namespace {

// A machine of tables: files with their sizes, what each source answers, and
// which source fails.
class TableMachine : public ReportRowMachine {
 public:
  std::vector<std::string> processes;
  std::vector<std::string> extended;
  std::vector<StartupValueText> values;
  std::map<std::string, std::int32_t> files;          // present files and their sizes
  std::map<std::string, std::string> normalised;      // text -> present file
  std::set<std::string> failing;                      // "processes", "extended", "values", or a text
  int pumps = 0;

  std::vector<std::string> RunningProgramPaths() override { return Answer("processes", processes); }
  bool FileExists(const std::string& path) override { return files.count(path) > 0; }
  // A missing file also gives 0, so size alone can't tell it from an empty one; FileExists makes
  // that difference.
  std::int32_t FileSize(const std::string& path) override {
    auto it = files.find(path);
    return it == files.end() ? 0 : it->second;
  }
  std::vector<std::string> ExtendedStartupFiles() override { return Answer("extended", extended); }
  std::vector<StartupValueText> StartupValues() override { return Answer("values", values); }
  // A text that is not in the table gives an empty path, which the tests expect to yield no row. A
  // text in the failing set throws instead, so one bad entry can stop a list halfway.
  std::string NormalisePath(const std::string& text) override {
    if (failing.count(text)) throw std::runtime_error("unreadable " + text);
    auto it = normalised.find(text);
    return it == normalised.end() ? std::string() : it->second;
  }
  void ProcessMessages() override { ++pumps; }

 private:
  // A template because the sources return different element types. It throws before handing
  // anything over, so a failing source delivers no items rather than part of them.
  template <typename T>
  T Answer(const std::string& source, const T& answer) {
    if (failing.count(source)) throw std::runtime_error(source + " failed");
    return answer;
  }
};

// Fills in just the field that varies in these tests: the command, the service path or the ini
// line. The other fields get fixed fillers.
SystemToolLists ListsOf(std::vector<std::string> startup, std::vector<std::string> services,
                        std::vector<std::string> systemIni) {
  SystemToolLists lists;
  for (const std::string& command : startup) lists.startupFolders.push_back({"entry", command, "CU", ""});
  for (const std::string& path : services) lists.services.push_back({"Service", {path, "Running"}, false});
  for (const std::string& line : systemIni) lists.systemIni.push_back({line, true});
  return lists;
}

// The defaults suit a row with no registry key whose file exists, so a call spells out the last
// two arguments mainly for startup values.
ReportRow Row(ReportRowKind kind, const std::string& path, const std::string& size, const std::string& key = {},
              bool present = true) {
  return {kind, path, size, key, present};
}

using K = ReportRowKind;

TEST(ReportRows, EverySourceInItsOrderWithSizesAndKeys) {
  TableMachine m;
  m.files = {{"c:\\a\\app.exe", 1200}, {"c:\\a\\ext.dll", 300}, {"c:\\a\\empty.exe", 0},
             {"c:\\a\\tray.exe", 50},  {"c:\\a\\svc.exe", 70},  {"c:\\a\\spy.386", 9}};
  // The idle process and gone.exe have no entry in files and must vanish, while app.exe is listed
  // twice and must give two rows.
  m.processes = {"c:\\a\\app.exe", "System Idle Process", "c:\\a\\gone.exe", "c:\\a\\app.exe"};
  m.extended = {"c:\\a\\ext.dll", "", "c:\\a\\empty.exe"};
  m.values = {{"\"c:\\a\\tray.exe\" /min", "HKEY_CURRENT_USER\\Software\\Run\\"},
              {"c:\\a\\tray.exe", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Run\\"}};
  // Keys must match the list texts letter for letter, capitals and arguments included. The empty
  // command, C:\nowhere.exe and the service error text are left out on purpose: they normalise to
  // nothing and give no row.
  m.normalised = {{"\"C:\\A\\TRAY.EXE\" /min", "c:\\a\\tray.exe"},
                  {"\"C:\\A\\SVC.EXE\" -k", "c:\\a\\svc.exe"},
                  {"device=c:\\a\\spy.386", "c:\\a\\spy.386"}};
  const SystemToolLists lists =
      ListsOf({"\"C:\\A\\TRAY.EXE\" /min", "", "C:\\nowhere.exe"}, {"\"C:\\A\\SVC.EXE\" -k", "Can not open service!"},
              {"device=c:\\a\\spy.386"});

  const std::vector<ReportRow> expected = {
      // Every process of a program is a row of its own; missing programs are dropped.
      Row(K::Proc, "c:\\a\\app.exe", "1200"),
      Row(K::Proc, "c:\\a\\app.exe", "1200"),
      Row(K::Clsid, "c:\\a\\ext.dll", "300"),
      // An empty file is there: red, not blue.
      Row(K::Clsid, "c:\\a\\empty.exe", "0", {}, true),
      // A command line with arguments names no file by itself: size 0, blue.
      Row(K::RegStartup, "\"c:\\a\\tray.exe\" /min", "0", "HKEY_CURRENT_USER\\Software\\Run\\", false),
      Row(K::RegStartup, "c:\\a\\tray.exe", "50", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Run\\"),
      Row(K::Startup, "c:\\a\\tray.exe", "50"),
      Row(K::Service, "c:\\a\\svc.exe", "70"),
      Row(K::SystemIni, "c:\\a\\spy.386", "9"),
  };
  EXPECT_EQ(BuildReportRows(m, lists), expected);
  // Messages are handled before each row of the three lists.
  EXPECT_EQ(m.pumps, 6);
  // Rows 3 and 4 both show size 0 and differ in the present flag, which alone separates red from
  // blue. Row 5 has 50 bytes and keeps the default ink.
  EXPECT_EQ(RowInk(expected[3]), ReportInk::Red);
  EXPECT_EQ(RowInk(expected[4]), ReportInk::Blue);
  EXPECT_EQ(RowInk(expected[5]), ReportInk::Default);
}

// An error ends the step it happens in; the later steps still run.
TEST(ReportRows, AFailingSourceEndsOnlyItsOwnStep) {
  // With nothing failing, this machine would give Proc, Clsid, RegStartup, two Startup rows and a
  // Service row. Each case below is that sequence minus what the failure costs.
  TableMachine base;
  base.files = {{"c:\\p.exe", 1}, {"c:\\x.dll", 2}, {"c:\\s1.exe", 3}, {"c:\\s2.exe", 4}, {"c:\\v.exe", 5}};
  base.processes = {"c:\\p.exe"};
  base.extended = {"c:\\x.dll"};
  base.values = {{"c:\\p.exe", "HKEY_CURRENT_USER\\Run\\"}};
  base.normalised = {{"s1", "c:\\s1.exe"}, {"s2", "c:\\s2.exe"}, {"v", "c:\\v.exe"}};
  // "bad" has no normalised path, so it is silently dropped while another source fails. When it is
  // itself the failing text it throws, and s2 behind it is lost as well.
  const SystemToolLists lists = ListsOf({"s1", "bad", "s2"}, {"v"}, {});

  const struct {
    const char* failing;
    std::vector<ReportRowKind> kinds;
  } cases[] = {
      {"processes", {K::Clsid, K::RegStartup, K::Startup, K::Startup, K::Service}},
      {"extended", {K::Proc, K::RegStartup, K::Startup, K::Startup, K::Service}},
      {"values", {K::Proc, K::Clsid, K::Startup, K::Startup, K::Service}},
      // The Startup row before the bad one stays, the one after it is not read.
      {"bad", {K::Proc, K::Clsid, K::RegStartup, K::Startup, K::Service}},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps one failure from carrying over into the next.
    TableMachine m = base;
    m.failing = {c.failing};
    std::vector<ReportRowKind> kinds;
    for (const ReportRow& row : BuildReportRows(m, lists)) kinds.push_back(row.kind);
    EXPECT_EQ(kinds, c.kinds) << c.failing;
  }
}

// The texts are compared as characters, not as pointers. System.ini is the one whose text differs
// from its enumerator name, by the dot.
TEST(ReportRows, KindTexts) {
  const std::pair<ReportRowKind, const char*> texts[] = {{K::Proc, "Proc"},         {K::Clsid, "Clsid"},
                                                         {K::RegStartup, "RegStartup"}, {K::Startup, "Startup"},
                                                         {K::Service, "Service"},   {K::SystemIni, "System.ini"}};
  for (const auto& [kind, text] : texts) EXPECT_STREQ(ReportRowKindText(kind), text);
}

}  // namespace
}  // namespace norvane
