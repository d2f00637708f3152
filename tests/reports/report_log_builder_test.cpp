// The report log's builder with steps of a table: which sections each choice
// of check boxes writes and in what order, what an abort leaves out, and that
// a failure anywhere (the output, a step, a service row without status) ends
// the build without putting a file in place.
#include "reports/report_log_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "reports/report_log_file.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;

// Answers from a set of paths, so no disk is read. A path must match an entry character for
// character, case included.
class TablePresence : public FilePresence {
 public:
  // Starts empty, which makes every file count as missing until a test fills it.
  std::set<std::string> present;
  bool IsPresent(const std::string& path) override { return present.count(path) > 0; }
};

// The program's steps as a script: each writes a marker the way its part
// writes its section, so the order of the log shows which steps ran.
class ScriptedSteps : public ReportLogSteps {
 public:
  // One row each goes into the startup folder, keyboard and service lists. The win.ini and
  // system.ini lists stay empty, so their placeholder rows appear in kStartupPlaces. The driver's
  // path is also entered in presence; without that its line would end in " (No file)", as in
  // RowsOfEveryKind.
  explicit ScriptedSteps(ReportLog& log) : log_(log) {
    lists.startupFolders = {{"tool.lnk", "C:\\tools\\tool.exe", "CU", ""}};
    lists.keyboardFilters = {{"kbfilter", "C:\\windows\\system32\\drivers\\kbfilter.sys"}};
    lists.services = {{"Plug and Play", {"C:\\windows\\system32\\services.exe", "Running", "Automatic", "PlugPlay"}}};
    presence.present = {"C:\\windows\\system32\\drivers\\kbfilter.sys"};
  }

  ReportHead Head() override {
    return {"15.12.2026", "23:59:58", "Microsoft Windows 7", {"Author: Test", "http://maker.test", "help@maker.test"}};
  }
  // The finding is written before duringScan is called, so an abort from that hook comes too late
  // to keep it out of the log. The name goes into ran first, whether or not a line is written.
  void ScanInLogMode() override {
    ran.push_back("scan");
    if (log_.InProgress()) log_.Line("Infected with Trojan.Test - File C:\\bad.exe");
    if (duringScan) duringScan();
  }
  // Makes no check of InProgress here: WriteProcessSection is called either way and itself writes
  // nothing once the build has ended. The title is passed open, and the count completes it: one
  // path gives "Running processes: (1)".
  void RefreshProcesses() override {
    ran.push_back("processes");
    log_.WriteProcessSection("Running processes: (", {"C:\\a.exe"});
  }
  void RefreshStartupBaseline() override {
    ran.push_back("startup");
    if (log_.InProgress()) log_.Line("Startup files:");
  }
  // Leaves only a trace in ran. The text of the services section comes from lists.services.
  void RefreshServices() override { ran.push_back("services"); }
  // The single entry added here is why the detail report in kTailWithoutChoices counts (1). A
  // second call on the same object would add the entry again.
  void BuildInventory() override {
    ran.push_back("inventory");
    inventory.Add("Proc C:\\a.exe[d41d8cd98f00b204e9800998ecf8427e][0]");
  }
  const FileInventory& Inventory() override { return inventory; }
  const SystemToolLists& Lists() override { return lists; }
  FilePresence& Presence() override { return presence; }

  // Names of the steps in the order they were called, which shows whether a step was skipped or
  // ran without writing.
  std::vector<std::string> ran;
  std::function<void()> duringScan;
  SystemToolLists lists;
  FileInventory inventory;
  TablePresence presence;

 private:
  // Must be the same log the test hands to the builder, since the steps' lines and the builder's
  // lines have to meet in one output.
  ReportLog& log_;
};

// Collects the bytes of the log in memory and can act as a disk that fills up after a given number
// of writes.
class StringOutput : public ReportLogOutput {
 public:
  void Write(const std::string& bytes) override {
    // Thrown before the count is lowered, so failAfter stays at 0 and each later write fails too.
    if (failAfter == 0) throw ReportLogError("disk full");
    --failAfter;
    text += bytes;
  }
  std::string text;
  // The default of -1 only moves further from 0, so such an output does not fail. With 2, two
  // writes pass and the third throws.
  int failAfter = -1;  // writes that succeed before every later one fails
};

MessageTexts DefaultTexts() {
  MessageTexts texts;
  texts.AssignDefaults();
  return texts;
}

// Ends each line with a line break, the last one too, so the texts can be compared in the form the
// log has. An empty first line becomes the leading "\r\n" of a section.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Seven lines, the empty one included, each a write of its own; the failAfter value in
// AWriteThatFailsMidwayEndsTheBuild depends on that number.
const char kHead[] =
    "Norvane Pro v7 - SE (Build date: 20.10.2011) full information log file.\r\n"
    "Generated at: 15.12.2026 on 23:59:58\r\n"
    "Microsoft Windows 7\r\n"
    "Author: Test\r\n"
    "http://maker.test\r\n"
    "help@maker.test\r\n"
    "\r\n";

// The part written whatever boxes are chosen: the "none" case expects it too. Each section brings
// the empty line above its title.
const char kTailWithoutChoices[] =
    "\r\n"
    "Detail report: (1)\r\n"
    "Proc C:\\a.exe[d41d8cd98f00b204e9800998ecf8427e][0]\r\n"
    "\r\n"
    "Keyboard drivers: (1)\r\n"
    "Name: kbfilter\r\n"
    "Path: C:\\windows\\system32\\drivers\\kbfilter.sys\r\n";

// The places listed when the startup section is chosen. A placeholder row is counted like a real
// one, so an empty list shows (1) and not (0).
const char kStartupPlaces[] =
    "\r\n"
    "Startup folder: (1)\r\n"
    "Startup name: tool.lnk\r\n"
    "Command: C:\\tools\\tool.exe\r\n"
    "\r\n"
    "Win.ini Startup: (1)\r\n"
    "Path: No additional driver found!\r\n"
    "\r\n"
    "System.ini Startup: (1)\r\n"
    "Path: No additional driver found!\r\n";

// Comes after the keyboard drivers, as the last section before "Finished...".
const char kServices[] =
    "\r\n"
    "Services: (1)\r\n"
    "Service Name: Plug and Play [Running], \r\n"
    "Path: C:\\windows\\system32\\services.exe\r\n";

// Each expected log is put together from the same parts, so a wrong order shows as well as a
// missing section. The empty line after the findings is written even when no scan was chosen,
// which is why "none" has it straight after the head.
TEST(ReportLogBuilder, EachChoiceOfSectionsWritesItsPartsInOrder) {
  const std::string head = kHead;
  const std::string findings = "Infected with Trojan.Test - File C:\\bad.exe\r\n";
  const std::string processes = "Running processes: (1)\r\nC:\\a.exe\r\n\r\n";
  const std::string baseline = "Startup files:\r\n";
  const std::string keyboard = kTailWithoutChoices;
  const struct {
    const char* name;
    ReportSections sections;
    std::string expected;
  } cases[] = {
      {"all", {true, true, true, true},
       head + findings + "\r\n" + processes + baseline + keyboard},
      {"none", {false, false, false, false}, head + "\r\n" + keyboard},
      {"infected", {true, false, false, false}, head + findings + "\r\n" + keyboard},
      {"processes", {false, true, false, false}, head + "\r\n" + processes + keyboard},
      {"startup", {false, false, true, false}, head + "\r\n" + baseline + keyboard},
      {"services", {false, false, false, true}, head + "\r\n" + keyboard + kServices},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportLog log;
    ScriptedSteps steps(log);
    StringOutput output;
    const MessageTexts texts = DefaultTexts();
    EXPECT_TRUE(WriteReportLog(log, output, c.sections, texts, steps));
    std::string expected = c.expected;
    if (c.sections.startup) {
      // The startup places go between the detail report and the keyboard drivers.
      const std::size_t keyboardAt = expected.find("\r\nKeyboard drivers:");
      // The position found is that of the empty line above the keyboard title. Inserting there
      // keeps that line with its title, while kStartupPlaces brings its own empty line at the
      // front.
      expected.insert(keyboardAt, kStartupPlaces);
    }
    // The table's "all" row stops at the keyboard drivers, whereas its "services" row already
    // holds this part.
    if (std::string(c.name) == "all") expected += kServices;
    EXPECT_EQ(output.text, expected + "Finished...\r\n");
    EXPECT_FALSE(log.InProgress());
    EXPECT_FALSE(log.Open());
  }
}

TEST(ReportLogBuilder, AbortDuringTheScanSkipsEveryLaterSectionButStillFinishes) {
  ReportLog log;
  ScriptedSteps steps(log);
  // Clears the same flag an abort clears, in the middle of the scan step and after its finding was
  // written.
  steps.duringScan = [&] { log.ClearInProgress(); };
  StringOutput output;
  const MessageTexts texts = DefaultTexts();
  EXPECT_FALSE(WriteReportLog(log, output, ReportSections{}, texts, steps));
  // Only the scan is recorded, so the later steps were not called at all, rather than called with
  // their output suppressed.
  EXPECT_EQ(steps.ran, std::vector<std::string>{"scan"});
  EXPECT_EQ(output.text, std::string(kHead) + "Infected with Trojan.Test - File C:\\bad.exe\r\n\r\nFinished...\r\n");
}

TEST(ReportLogBuilder, AWriteThatFailsMidwayEndsTheBuild) {
  // The head is 7 writes, the findings one, then an empty line: the process
  // section's first write fails.
  ReportLog log;
  ScriptedSteps steps(log);
  StringOutput output;
  // 7 + 1 + 1 = 9 writes pass and the tenth throws. A line added to the head or to the scripted
  // scan moves the point of failure, and this number must follow.
  output.failAfter = 9;
  const MessageTexts texts = DefaultTexts();
  EXPECT_THROW(WriteReportLog(log, output, ReportSections{}, texts, steps), ReportLogError);
  // The process step is listed because it records its name before it writes; the startup step
  // after it was never reached.
  EXPECT_EQ(steps.ran, (std::vector<std::string>{"scan", "processes"}));
  EXPECT_EQ(output.text.find("Finished..."), std::string::npos);
  EXPECT_FALSE(log.InProgress());
  // A page refreshed afterwards writes nothing and fails nothing.
  EXPECT_NO_THROW(log.WriteProcessSection("Running processes: (", {"C:\\a.exe"}));
}

TEST(ReportLogBuilder, AServiceRowWithoutStatusEndsTheBuild) {
  ReportLog log;
  ScriptedSteps steps(log);
  // This row has one text where a readable service has four, so there is no second text to take
  // the status from. The good row before it stays in the list.
  steps.lists.services.push_back({"Broken", {"Can not open service!"}});
  StringOutput output;
  const MessageTexts texts = DefaultTexts();
  try {
    WriteReportLog(log, output, ReportSections{}, texts, steps);
    FAIL() << "the build went on";
  } catch (const ReportLogError& e) {
    // The error has to name the service, so that the row at fault can be found.
    EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos) << e.what();
  }
  EXPECT_EQ(output.text.find("Finished..."), std::string::npos);
  // Without the services section nothing reads the status.
  ReportLog other;
  // A new log, steps and output, so nothing left by the failed build can affect this one.
  ScriptedSteps unread(other);
  unread.lists.services.push_back({"Broken", {"Can not open service!"}});
  StringOutput whole;
  EXPECT_TRUE(WriteReportLog(other, whole, {true, true, true, false}, texts, unread));
}

// ---- The texts of the tail's sections, on lists the builder's steps would give.

TEST(ReportLogText, EmptyListsShowTheirPlaceholderRows) {
  const MessageTexts texts = DefaultTexts();
  SystemToolLists lists;
  // A list without rows still counts (1) here, because its placeholder is a row.
  EXPECT_EQ(Joined(StartupPlacesLines(texts, lists)),
            "\r\nStartup folder: (1)\r\nStartup name: No startup program found!\r\n"
            "\r\nWin.ini Startup: (1)\r\nPath: No additional driver found!\r\n"
            "\r\nSystem.ini Startup: (1)\r\nPath: No additional driver found!\r\n");
  TablePresence nothing;
  // The placeholder has no path, so neither a "Path: " line nor " (No file)" follows, although the
  // presence table is empty.
  EXPECT_EQ(Joined(KeyboardDriverLines(texts, {}, nothing)),
            "\r\nKeyboard drivers: (1)\r\nName: No Keyboard Filter driver found!\r\n");
  // Services have no placeholder: the count is 0 and no row follows.
  EXPECT_EQ(Joined(ServiceLines(texts, {})), "\r\nServices: (0)\r\n");
}

TEST(ReportLogText, RowsOfEveryKind) {
  const MessageTexts texts = DefaultTexts();
  SystemToolLists lists;
  // The first entry has no command and so gets no "Command: " line; the second shows both lines.
  lists.startupFolders = {{"notes.txt", "", "CU", ""}, {"run.lnk", "C:\\x\\run.exe", "LM", ""}};
  lists.winIni = {{"run=c:\\a.exe", true}};
  // The flag of an ini row leaves no mark in the text: the false row and the true one are both
  // written as "Path: ".
  lists.systemIni = {{";device=c:\\b.386", false}, {"load=c:\\c.exe", true}};
  EXPECT_EQ(Joined(StartupPlacesLines(texts, lists)),
            "\r\nStartup folder: (2)\r\nStartup name: notes.txt\r\nStartup name: run.lnk\r\nCommand: C:\\x\\run.exe\r\n"
            "\r\nWin.ini Startup: (1)\r\nPath: run=c:\\a.exe\r\n"
            "\r\nSystem.ini Startup: (2)\r\nPath: ;device=c:\\b.386\r\nPath: load=c:\\c.exe\r\n");

  TablePresence presence;
  presence.present = {"C:\\d\\here.sys"};
  // The second row carries a message in place of a path. It is looked up like any path, is not in
  // the table, and so gets " (No file)" added.
  EXPECT_EQ(Joined(KeyboardDriverLines(texts, {{"here", "C:\\d\\here.sys"}, {"gone", "File not found"}}, presence)),
            "\r\nKeyboard drivers: (2)\r\nName: here\r\nPath: C:\\d\\here.sys\r\n"
            "Name: gone\r\nPath: File not found (No file)\r\n");

  // A row without a path writes no "Path: " line; a stopped service says so.
  EXPECT_EQ(Joined(ServiceLines(texts, {{"Quiet", {"", "Stopped", "Manual", "quiet"}}})),
            "\r\nServices: (1)\r\nService Name: Quiet [Stopped], \r\n");
}

// ---- The file: in place only when the build is complete.

class ReportLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed can be the same in two runs, so whatever an earlier run left in the folder is
    // removed before it is created.
    folder_ = fs::temp_directory_path() / ("report_log_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = (folder_ / "Information.txt").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Binary mode keeps "\r\n" as it is in the file. A file that cannot be opened reads as an empty
  // string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary that closes at the end of the statement, so the old log is complete
  // on disk before a build starts.
  void WriteOld() { std::ofstream(path_, std::ios::binary) << "old log\r\n"; }

  fs::path folder_;
  std::string path_;
};

TEST_F(ReportLogFileTest, ACompleteBuildReplacesTheFileByteForByte) {
  WriteOld();
  ReportLog log;
  ScriptedSteps steps(log);
  const MessageTexts texts = DefaultTexts();
  const ReportLogOutcome outcome = BuildReportLogFile(path_, log, {false, false, false, false}, texts, steps);
  EXPECT_TRUE(outcome.written) << outcome.error;
  EXPECT_FALSE(outcome.aborted);
  EXPECT_EQ(Read(path_), std::string(kHead) + "\r\n" + kTailWithoutChoices + "Finished...\r\n");
  // The temporary is looked for beside the log under the log's name plus ".tmp"; after a
  // successful build it must be gone.
  EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(ReportLogFileTest, AFailedBuildLeavesTheEarlierFileAndNoTemporary) {
  WriteOld();
  ReportLog log;
  ScriptedSteps steps(log);
  // Services are the last section, so this failure belongs to the very end of the log, and the
  // earlier file must survive even that.
  steps.lists.services.push_back({"Broken", {"Can not get information!"}});
  const MessageTexts texts = DefaultTexts();
  const ReportLogOutcome outcome = BuildReportLogFile(path_, log, ReportSections{}, texts, steps);
  EXPECT_FALSE(outcome.written);
  EXPECT_NE(outcome.error.find("Broken"), std::string::npos) << outcome.error;
  EXPECT_EQ(Read(path_), "old log\r\n");
  EXPECT_FALSE(fs::exists(path_ + ".tmp"));
  // The log must be closed after a failure too, or it would still be tied to the output of the
  // ended build.
  EXPECT_FALSE(log.Open());
}

TEST_F(ReportLogFileTest, AFileThatCannotBeCreatedOrReplacedIsAnError) {
  ReportLog log;
  ScriptedSteps steps(log);
  const MessageTexts texts = DefaultTexts();
  // No folder to write into.
  ReportLogOutcome outcome =
      BuildReportLogFile((folder_ / "missing" / "Information.txt").string(), log, ReportSections{}, texts, steps);
  EXPECT_FALSE(outcome.written);
  EXPECT_TRUE(steps.ran.empty()) << "nothing runs before the file is open";
  // A folder where the log should go cannot be replaced by it.
  fs::create_directories(path_);
  // Uses the same log and steps again, which works because the refused build before it ran no
  // step.
  outcome = BuildReportLogFile(path_, log, ReportSections{}, texts, steps);
  EXPECT_FALSE(outcome.written);
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

}  // namespace
}  // namespace norvane
