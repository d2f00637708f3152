// The quick scan against a planted machine state under Wine: at least one
// database record of every kind, real files and folders, and helper processes
// running under threat names.
#include "scan/quick_scan.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "database/data_file.h"
#include "every_kind_machine.h"
#include "planted_machine.h"
#include "scan/file_inventory.h"
#include "scan/inventory_builder.h"
#include "scan/file_listing.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "locations/system_folders.h"
#include "scan/process_snapshot.h"
#include "scan_test_support.h"

namespace norvane {
namespace {

// What a scan should have put into its alert list, in a form that prints and compares easily. The
// digest stays empty for folders. A row of -1 marks an alert that has no row in the window, such
// as a file inside an infected folder.
struct ExpectedAlert {
  std::string kind;
  std::string name;
  std::string path;
  std::string md5;
  int line = 0;
  int row = -1;
};

// Alerts keep the "Lock:" prefix in their names, while rows and log lines show the name without
// it.
std::string Display(const std::string& name) { return RemoveFirst(name, "Lock:"); }

std::vector<ExpectedAlert> AlertsOf(const AlertList& alerts) {
  std::vector<ExpectedAlert> out;
  for (const TFileList& alert : alerts.Items()) {
    out.push_back({AlertKindText(alert), alert.VirusName, alert.Path, alert.Md5, alert.DatabaseLine, alert.Row});
  }
  return out;
}

// Compares position by position, so the order of the findings is part of what is tested. The size
// check must come first: it leaves this function on a mismatch, before an index could run past the
// shorter list. The calling test goes on after such a return.
void ExpectSameAlerts(const std::vector<ExpectedAlert>& got, const std::vector<ExpectedAlert>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("alert " + std::to_string(i) + ": " + expected[i].path);
    EXPECT_EQ(got[i].kind, expected[i].kind);
    EXPECT_EQ(got[i].name, expected[i].name);
    EXPECT_EQ(got[i].path, expected[i].path);
    EXPECT_EQ(got[i].md5, expected[i].md5);
    EXPECT_EQ(got[i].line, expected[i].line);
    EXPECT_EQ(got[i].row, expected[i].row);
  }
}

class QuickScanTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration, not of this list: overrides_ has to stand
  // before machine_, which takes it. The inventory is given the system's own case-blind
  // comparison.
  QuickScanTest() : planted_("nvq"), machine_(overrides_), inventory_(CompareAsSystemIgnoringCase) {
    texts_.AssignDefaults();
  }

  ScanSummary Scan(DatabaseStream& database, bool reportOnly = false, bool logMode = false) {
    QuickScanOptions options;
    options.reportOnly = reportOnly;
    options.logMode = logMode;
    // The inventory is filled by this callback from the machine's process snapshot instead of
    // before the call, so the scan decides when it is built. It captures the fixture, which
    // outlives Run.
    options.prepare = [this] {
      ProcessInventorySource processes(machine_.Processes());
      BuildFileInventory(inventory_, {&processes});
    };
    return QuickScan(database, inventory_, state_, texts_, machine_, sink_).Run(options);
  }

  // "%%WinTemp%%\nvq\" as the scan expands it.
  std::string Here() const { return planted_.Root(); }

  // Declared first and therefore destroyed last, after the machine, inventory and sink that a test
  // used on the planted files.
  PlantedMachine planted_;
  FolderOverrides overrides_;
  FixedClockMachine machine_;
  FileInventory inventory_;
  ScanState state_;
  MessageTexts texts_;
  RecordingSink sink_;
};

// One record of every kind, each with a planted hit, plus a miss and a
// repeated hit.
class EveryKindTest : public QuickScanTest {
 protected:
  // The planting is already done when this runs, because every_ is a member and is built before
  // SetUp. Here only the expected results are worked out, in the order in which the scan should
  // report them.
  void SetUp() override {
    const EveryKindMachine& m = every_;
    lines_ = m.lines;
    helpPid_ = m.helpPid;
    twinPid_ = m.twinPid;
    md5Pid_ = m.md5Pid;
    runnerPid_ = m.runnerPid;

    // Reads the digest from the file at once, before the scan starts. The row stays at -1 until
    // the loop at the end numbers it.
    const auto file = [](const std::string& name, const std::string& path, int line) {
      return ExpectedAlert{"file", name, path, FileMd5Text(path), line};
    };
    expected_ = {file("Trojan.Plain", m.plain, 3), file("Trojan.NoLookup", m.noLookup, 4)};
    expected_.push_back({"folder", "Worm.Folder", Here() + "infected", "", 7});
    // The contents of the folder are expected directly after the folder itself, before the alert
    // of the next record.
    ExpectWalk(Here() + "infected\\");
    expected_.push_back(file("Lock:Sys32.dropa", m.wild, 8));
    expected_.push_back(file("Sys32.rngb", m.range, 9));
    expected_.push_back(file("Lock:Sys32.svc20481", m.digits, 10));
    // Found through the inventory: path normalisation gives lower case.
    expected_.push_back(file("Lock:Sys32.nvqhelp", ToLowerAscii(Here() + "run\\nvqhelp.exe"), 11));
    expected_.push_back(file("Lock:Sys32.nvqsvchosta", ToLowerAscii(Here() + "twin\\nvqsvchosta.exe"), 12));
    expected_.push_back(file("Lock:Sys32.nvqsvchost", ToLowerAscii(m.imitated), 12));
    expected_.push_back(file("Spy.Md5", ToLowerAscii(m.md5Program), 13));
    // Found running elsewhere: the path as the process snapshot reports it.
    expected_.push_back(file("Trojan.Runner", PlantedMachine::SnapshotPath(runnerPid_), 15));
    expected_.push_back(file("Worm.Marker", m.marker, 16));
    expected_.push_back(file("Sys32.nvq_sys", m.system, 18));

    // Only hits that own a row are numbered, from 0 and without gaps. Files and subfolders inside
    // an infected folder are passed over, so the record after the folder takes the very next
    // number.
    int row = 0;
    for (ExpectedAlert& alert : expected_) {
      if (alert.kind == "file" || alert.kind == "folder") alert.row = row++;
    }
  }

  // The infected-folder walk in the order the file system lists entries.
  void ExpectWalk(const std::string& folder) {
    for (const FolderEntry& entry : ListFolderEntries(folder)) {
      const std::string path = folder + entry.name;
      if (!entry.isFolder) {
        expected_.push_back({"infolder", "Worm.Folder", path, FileMd5Text(path), 7});
      } else if (entry.name[0] != '.') {
        expected_.push_back({"subfolder", "Worm.Folder", path, "", 7});
        ExpectWalk(path + "\\");
      }
    }
  }

  // A file gets the same log text whether a record named it or a folder walk found it. A subfolder
  // gets no line at all.
  std::vector<std::string> ExpectedLog() const {
    std::vector<std::string> log = {"12:00:00: Scanning, please wait..."};
    for (const ExpectedAlert& alert : expected_) {
      if (alert.kind == "folder") log.push_back("12:00:00: Infected directory " + alert.path);
      if (alert.kind == "file" || alert.kind == "infolder") {
        log.push_back("12:00:00: Infected file (" + Display(alert.name) + ") " + alert.path);
      }
    }
    // This 13 counts the rows. The message box speaks of 15, because it adds the two files found
    // inside the folder.
    log.push_back("12:00:00: 13 Dangerous files have been found on your computer.");
    log.push_back("Click on \"Fix\" button to fix selected tasks.");
    return log;
  }

  std::vector<std::string> ExpectedRows() const {
    std::vector<std::string> rows;
    for (const ExpectedAlert& alert : expected_) {
      if (alert.row >= 0) rows.push_back("Infected with " + Display(alert.name));
    }
    return rows;
  }

  // Built from planted_, which belongs to the base class and is therefore ready by now.
  EveryKindMachine every_{planted_};
  std::vector<std::string> lines_;
  std::vector<ExpectedAlert> expected_;
  DWORD helpPid_ = 0, twinPid_ = 0, md5Pid_ = 0, runnerPid_ = 0;
};

// Covers the whole result of one scan: alerts, rows, log, closing message, summary and the fate of
// the helper processes. A new kind of record in the planted machine changes the literal counts
// here as well as the lists made in SetUp.
TEST_F(EveryKindTest, FindsEveryKindAndEndsRunningThreats) {
  DatabaseStream database = DatabaseOf(lines_);
  const ScanSummary summary = Scan(database);

  ExpectSameAlerts(AlertsOf(state_.alerts), expected_);
  EXPECT_EQ(sink_.rows, ExpectedRows());
  EXPECT_EQ(sink_.log, ExpectedLog());

  EXPECT_EQ(summary.outcome, ScanOutcome::ThreatsFound);
  EXPECT_FALSE(summary.aborted);
  EXPECT_EQ(summary.recordCount, 14);
  EXPECT_EQ(summary.rowCount, 13);
  EXPECT_EQ(summary.foundCount, 15);  // 13 rows and the two files inside the folder
  EXPECT_EQ(state_.foundCount, 15);
  EXPECT_EQ(sink_.ends, 1);
  EXPECT_EQ(sink_.ended.boxTitle, "Alert");
  EXPECT_EQ(sink_.ended.boxText,
            "You have 15 dangerous files on your computer, Click on \"Fix\" button to Fix Selected Issues.");
  EXPECT_EQ(sink_.ended.statusText, "Scan process finished.");
  EXPECT_FALSE(sink_.ended.askLogUpload);

  // Stops the test if there is no status, since front and back of an empty list are undefined.
  ASSERT_FALSE(sink_.statuses.empty());
  EXPECT_EQ(sink_.statuses.front(), "Initialize some settings, please wait...");
  EXPECT_EQ(sink_.statuses.back(), "Checking Sys32.nvq_sys");

  // One summary line per hit file; the repeated hit adds nothing.
  EXPECT_EQ(state_.summary.Lines().size(), 13u);
  const std::string plainLine = InfectedSummary::LineFor(expected_[0].path, "Trojan.Plain", expected_[0].md5, 64);
  EXPECT_NE(std::find(state_.summary.Lines().begin(), state_.summary.Lines().end(), plainLine),
            state_.summary.Lines().end());

  // Every helper running under a threat's name was ended by the hit.
  for (DWORD pid : {helpPid_, twinPid_, md5Pid_, runnerPid_}) EXPECT_TRUE(planted_.HasEnded(pid)) << pid;
}

// Holds the scan to the same alerts and rows as a normal one. Only the helpers' fate may differ,
// so report-only must act at the step that ends processes and not at the one that finds them.
TEST_F(EveryKindTest, ReportOnlyFindsTheSameAndEndsNothing) {
  DatabaseStream database = DatabaseOf(lines_);
  const ScanSummary summary = Scan(database, /*reportOnly=*/true);

  ExpectSameAlerts(AlertsOf(state_.alerts), expected_);
  EXPECT_EQ(sink_.rows, ExpectedRows());
  EXPECT_EQ(summary.outcome, ScanOutcome::ThreatsFound);
  for (DWORD pid : {helpPid_, twinPid_, md5Pid_, runnerPid_}) EXPECT_FALSE(planted_.HasEnded(pid, 0)) << pid;
}

TEST_F(EveryKindTest, LogModeWritesFindingsToTheReportAndSkipsTheEnd) {
  // The inventory is filled by hand before the scan, from the same kind of source that the
  // callback in Scan uses. The inner block drops the source as soon as the build is over.
  inventory_.Clear();
  {
    ProcessInventorySource processes(machine_.Processes());
    BuildFileInventory(inventory_, {&processes});
  }
  DatabaseStream database = DatabaseOf(lines_);
  Scan(database, /*reportOnly=*/true, /*logMode=*/true);

  EXPECT_EQ(sink_.begins, 0);
  EXPECT_EQ(sink_.ends, 0);
  // The report opens with an empty line and a fixed heading. Below it stand only files and folders
  // hit by a record; what was found inside an infected folder is left out.
  std::vector<std::string> report = {"", "You have some viruses in your computer.",
                                     "Please Scan your computer with Norvane Pro to remove discovered viruses.",
                                     "Virus list:"};
  for (const ExpectedAlert& alert : expected_) {
    if (alert.kind == "file") report.push_back("Infected with " + Display(alert.name) + " - File " + alert.path);
    if (alert.kind == "folder") report.push_back("Infected with " + alert.name + " - Dir " + alert.path);
  }
  EXPECT_EQ(sink_.report, report);
  EXPECT_EQ(sink_.log.back(), "12:00:00: Infected file (Sys32.nvq_sys) " + expected_.back().path);
}

// Runs nvscan.exe beside the test program; answers the exit code.
int RunNvscan(const std::string& arguments, std::string& out, std::string& err, const std::string& scratch) {
  return RunProgramCapturing(TestProgramFolder() + "nvscan.exe", arguments, scratch, out, err);
}

// Wraps the text in the data file format before writing it, since nvscan loads its database from a
// file and not from plain text. Returns the path so that a caller can keep it in the same
// statement.
std::string WriteDatabaseFile(const std::string& path, const std::vector<std::string>& lines) {
  const std::string text = DatabaseText(lines);
  const std::vector<std::uint8_t> image = EncodePlainDataFile(std::vector<std::uint8_t>(text.begin(), text.end()));
  WriteWholeFile(path, std::string(image.begin(), image.end()));
  return path;
}

TEST_F(EveryKindTest, NvscanPrintsTheSameAlertsAsTabSeparatedLines) {
  planted_.MakeFolder("scratch");
  const std::string db = WriteDatabaseFile(Here() + "scratch\\files.dat", lines_);
  std::string out, err;
  // Exit code 1 means that the scan worked and found something. The program's error text is
  // printed when another code comes back.
  ASSERT_EQ(RunNvscan("--db \"" + db + "\" --report-only --format tsv", out, err, Here() + "scratch\\"), 1) << err;

  std::string expected;
  // Five fields a line: kind, name, path, digest and database line. The name keeps its "Lock:"
  // prefix here, unlike in the window's rows, and subfolders are listed too, with an empty digest.
  for (const ExpectedAlert& alert : expected_) {
    expected += alert.kind + "\t" + alert.name + "\t" + alert.path + "\t" + alert.md5 + "\t" +
                std::to_string(alert.line) + "\r\n";
  }
  EXPECT_EQ(out, expected);
  EXPECT_EQ(err, "");
  for (DWORD pid : {helpPid_, twinPid_, md5Pid_, runnerPid_}) EXPECT_FALSE(planted_.HasEnded(pid, 0)) << pid;
}

TEST_F(EveryKindTest, NvscanEndsRunningThreatsUnlessReportOnly) {
  planted_.MakeFolder("scratch");
  const std::string db = WriteDatabaseFile(Here() + "scratch\\files.dat", lines_);
  std::string out, err;
  ASSERT_EQ(RunNvscan("--db \"" + db + "\"", out, err, Here() + "scratch\\"), 1) << err;
  // The total counts each alert, subfolders included, so it is larger than the number of rows.
  EXPECT_NE(out.find("Found " + std::to_string(expected_.size()) + " alerts"), std::string::npos) << out;
  EXPECT_NE(out.find("Scan log:"), std::string::npos);
  for (DWORD pid : {helpPid_, twinPid_, md5Pid_, runnerPid_}) EXPECT_TRUE(planted_.HasEnded(pid)) << pid;
}

// The codes are 0 for a scan that found nothing, 1 for findings and 2 when no scan could be made
// or the arguments are wrong. A database without records belongs to the last group: answering 0
// would present an unchecked computer as clean.
TEST_F(QuickScanTest, NvscanExitCodes) {
  const std::string scratch = planted_.MakeFolder("scratch") + "\\";
  std::string out, err;

  const std::string clean = WriteDatabaseFile(scratch + "clean.dat", {"[Start]", "[X]:%%WinTemp%%\\nvq\\none.exe"});
  EXPECT_EQ(RunNvscan("--db \"" + clean + "\" --format tsv", out, err, scratch), 0) << err;
  EXPECT_EQ(out, "");

  const std::string empty = WriteDatabaseFile(scratch + "empty.dat", {});
  EXPECT_EQ(RunNvscan("--db \"" + empty + "\"", out, err, scratch), 2);
  EXPECT_NE(err.find("holds no record"), std::string::npos) << err;
  EXPECT_EQ(out.find("clean"), std::string::npos) << out;

  EXPECT_EQ(RunNvscan("--db \"" + scratch + "missing.dat\"", out, err, scratch), 2);
  EXPECT_NE(err.find("cannot read the threat database"), std::string::npos) << err;

  EXPECT_EQ(RunNvscan("--format xml", out, err, scratch), 2);
  EXPECT_NE(err.find("usage: nvscan"), std::string::npos) << err;
}

// --only scans the records of the named rows, and those that name no row.
TEST_F(QuickScanTest, NvscanOnlyScansTheNamedRows) {
  const std::string temp = planted_.Plant("intemp.exe");
  const std::string viaRoot = planted_.Plant("viaroot.exe");
  const std::string plain = planted_.Plant("plain.exe");
  const std::string scratch = planted_.MakeFolder("scratch") + "\\";
  // The next step cuts off two characters as the drive, which is only right if the path starts
  // with a letter and a colon. For example, C:\a\viaroot.exe turns into %%rt%%\a\viaroot.exe.
  ASSERT_EQ(viaRoot.substr(1, 1), ":");
  const std::string db = WriteDatabaseFile(scratch + "files.dat", {"[Start]", "[T]:%%wt%%\\nvq\\intemp.exe",
                                                                   "[R]:%%rt%%" + viaRoot.substr(2),
                                                                   "[P]:" + plain});
  const struct {
    const char* rows;
    std::vector<std::string> found;
  } cases[] = {
      {"root", {viaRoot, plain}},
      {"WINTEMP", {temp, plain}},
      {"wintemp,Root", {temp, viaRoot, plain}},
      {"MyDocuments", {plain}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    std::string out, err;
    ASSERT_EQ(RunNvscan("--db \"" + db + "\" --report-only --format tsv --only " + c.rows, out, err, scratch), 1)
        << err;
    std::vector<std::string> found;   // the third field of each line: kind, name, path
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string field;
      // Reads three fields into the same string, which leaves the path in it. The carriage return
      // before each line end stays in the last field and does not touch the path.
      for (int i = 0; i < 3; ++i) std::getline(fields, field, '\t');
      found.push_back(field);
    }
    EXPECT_EQ(found, c.found) << out;
  }

  std::string out, err;
  // The placeholder's short form wt is not a row name. It has to be refused before any scan
  // output, rather than ignored, which would scan other rows than the user meant.
  EXPECT_EQ(RunNvscan("--db \"" + db + "\" --only wt", out, err, scratch), 2);
  EXPECT_NE(err.find("nvscan: unknown folder row \"wt\" (rows, comma-separated: WinTemp, "), std::string::npos)
      << err;
  EXPECT_EQ(out, "");
}

TEST_F(QuickScanTest, FolderRecordCountsTheFolderAndItsFilesButNotSubfolders) {
  planted_.Plant("box\\one.bin");
  planted_.Plant("box\\two.bin");
  planted_.Plant("box\\inner\\three.bin");
  planted_.MakeFolder("box\\empty");
  DatabaseStream database = DatabaseOf({"[Start]", "[Worm.Box]:%%WinTemp%%\\nvq\\box\\\\",
                                        "[Worm.Box2]:%%WinTemp%%\\nvq\\box\\\\"});
  const ScanSummary summary = Scan(database);

  EXPECT_EQ(summary.foundCount, 4);  // the folder and its three files
  EXPECT_EQ(summary.rowCount, 1);    // named twice, reported once
  EXPECT_EQ(sink_.rows, (std::vector<std::string>{"Infected with Worm.Box"}));
  // Subfolders are alerted but not counted as found, hence 6 alerts against a count of 4.
  EXPECT_EQ(state_.alerts.Size(), 6u);  // the folder, three files, two subfolders
  for (const std::string& line : sink_.log) EXPECT_EQ(line.find("Cannot open file"), std::string::npos) << line;
  // The line before last, because the hint about the Fix button closes the log. It gives the
  // number of rows, 1, and not the 4 found.
  EXPECT_EQ(sink_.log[sink_.log.size() - 2], "12:00:00: 1 Dangerous files have been found on your computer.");
}

// The first record alerts one.bin, then the walk of its folder meets it again. The count is 2, the
// file once and the folder once, and the second meeting is logged with the path in the place of
// the threat name.
TEST_F(QuickScanTest, FileAlreadyFoundIsReportedAsUnreadableInsideAFolder) {
  const std::string first = planted_.Plant("box\\one.bin");
  DatabaseStream database =
      DatabaseOf({"[Start]", "[Trojan.One]:%%WinTemp%%\\nvq\\box\\one.bin", "[Worm.Box]:%%WinTemp%%\\nvq\\box\\\\"});
  Scan(database);
  EXPECT_EQ(state_.foundCount, 2);
  EXPECT_NE(std::find(sink_.log.begin(), sink_.log.end(),
                      "12:00:00: Cannot open file (" + first + ") " + first),
            sink_.log.end());
}

// Nineteen files pass the summary's limit of sixteen by three, while alerts and rows go on to 19.
// The last row is named after the file that the range matched, Sys32.many19, and not after the
// record's own Trojan.Many.
TEST_F(QuickScanTest, SummaryHoldsSixteenLinesWhileEveryHitIsAlerted) {
  for (int i = 1; i <= 19; ++i) planted_.Plant("many" + std::to_string(i) + ".exe");
  DatabaseStream database = DatabaseOf({"[Start]", "[Trojan.Many]:%%WinTemp%%\\nvq\\many??1?20?.exe"});
  const ScanSummary summary = Scan(database, /*reportOnly=*/true);
  EXPECT_EQ(state_.alerts.Size(), 19u);
  EXPECT_EQ(summary.rowCount, 19);
  EXPECT_EQ(state_.summary.Lines().size(), 16u);
  EXPECT_EQ(sink_.rows.back(), "Infected with Sys32.many19");
}

TEST_F(QuickScanTest, CleanScan) {
  // Switches the offer on, so that the question about the log may appear. The aborted scan below
  // sets it too and must still not ask.
  state_.sendLogOffer = true;
  DatabaseStream database = DatabaseOf({"[Start]", "[Trojan.None]:%%WinTemp%%\\nvq\\none.exe",
                                        "[Worm.None]:%%WinTemp%%\\nvq\\nofolder\\\\"});
  const ScanSummary summary = Scan(database);
  EXPECT_EQ(summary.outcome, ScanOutcome::Clean);
  EXPECT_EQ(summary.recordCount, 2);
  EXPECT_TRUE(sink_.rows.empty());
  EXPECT_EQ(sink_.log, (std::vector<std::string>{"12:00:00: Scanning, please wait...",
                                                 "12:00:00: Your computer is clean!"}));
  EXPECT_EQ(sink_.ended.boxTitle, "Information");
  EXPECT_EQ(sink_.ended.boxText, "Your computer is clean from this kind of viruses!");
  EXPECT_TRUE(sink_.ended.askLogUpload);
  EXPECT_EQ(sink_.ended.uploadQuestion, "Do you wish to send us your log file for analyze and statistics?");
  EXPECT_EQ(sink_.ended.statusText, "Scan process finished.");
}

TEST_F(QuickScanTest, DatabaseWithoutRecordsIsNeverClean) {
  // The first database has no lines between header and end mark, the second only a section line.
  // Neither gives the scan anything to check, so neither may be called clean.
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, std::vector<std::string>{"[Start]"}}) {
    DatabaseStream database = DatabaseOf(lines);
    const ScanSummary summary = Scan(database);
    EXPECT_EQ(summary.outcome, ScanOutcome::DatabaseUnavailable);
    EXPECT_EQ(sink_.ended.boxTitle, "Error");
    EXPECT_NE(sink_.ended.boxText.find("missing or unreadable"), std::string::npos);
    for (const std::string& line : sink_.log) EXPECT_EQ(line.find("clean"), std::string::npos) << line;
    // A fresh sink for the next round, so its log check sees only its own lines.
    sink_ = RecordingSink();
  }
  DatabaseStream unloaded;  // a database file that failed to load
  EXPECT_EQ(Scan(unloaded).outcome, ScanOutcome::DatabaseUnavailable);
}

TEST_F(QuickScanTest, AbortKeepsTheFindingsSoFar) {
  planted_.Plant("first.exe");
  planted_.Plant("second.exe");
  DatabaseStream database = DatabaseOf({"[Start]", "[A]:%%WinTemp%%\\nvq\\first.exe",
                                        "[B]:%%WinTemp%%\\nvq\\second.exe"});
  // Raises Abort from the message pump as soon as there is an alert, so the request arrives after
  // the first record's hit and before the second record is checked.
  sink_.onPump = [this] {
    if (!state_.alerts.Empty()) state_.abortRequested = true;
  };
  const ScanSummary summary = Scan(database);
  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(summary.recordCount, 1);
  EXPECT_EQ(state_.alerts.Size(), 1u);
  EXPECT_EQ(sink_.rows, (std::vector<std::string>{"Infected with A"}));
  EXPECT_EQ(sink_.ended.statusText, "Scan process aborted.");
  // The outcome stays ThreatsFound although the scan was cut short. Whether it was aborted is told
  // separately, by the flag and the status text.
  EXPECT_EQ(sink_.ended.outcome, ScanOutcome::ThreatsFound);
  // The findings are reported, and so is how far the scan got.
  EXPECT_EQ(sink_.ended.boxText,
            "You have 1 dangerous files on your computer, Click on \"Fix\" button to Fix Selected Issues.\r"
            "Scan aborted! Database records checked: 1 of 2");
  EXPECT_EQ(sink_.log, (std::vector<std::string>{"12:00:00: Scanning, please wait...",
                                                 "12:00:00: Infected file (A) " + Here() + "first.exe",
                                                 "12:00:00: Scan aborted! Database records checked: 1 of 2",
                                                 "12:00:00: 1 Dangerous files have been found on your computer.",
                                                 "Click on \"Fix\" button to fix selected tasks."}));
}

TEST_F(QuickScanTest, AbortedScanWithoutFindingsNeverSaysClean) {
  state_.sendLogOffer = true;
  DatabaseStream database = DatabaseOf({"[Start]", "[A]:%%WinTemp%%\\nvq\\none1.exe",
                                        "[B]:%%WinTemp%%\\nvq\\none2.exe", "[C]:%%WinTemp%%\\nvq\\none3.exe"});
  // Abort once the first record has been checked.
  sink_.onPump = [this] {
    // The test for an empty list comes first, because a pump may run before a status has been
    // shown and back() would then be undefined.
    if (!sink_.statuses.empty() && sink_.statuses.back() == "Checking A") state_.abortRequested = true;
  };
  const ScanSummary summary = Scan(database);

  // With no findings, the outcome must become Aborted and not Clean, since two of the three
  // records were never looked at.
  EXPECT_EQ(summary.outcome, ScanOutcome::Aborted);
  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(summary.recordCount, 1);
  EXPECT_EQ(summary.totalRecords, 3);
  EXPECT_EQ(sink_.ended.outcome, ScanOutcome::Aborted);
  EXPECT_EQ(sink_.ended.boxTitle, "Information");
  EXPECT_EQ(sink_.ended.boxText, "Scan aborted! Database records checked: 1 of 3");
  EXPECT_FALSE(sink_.ended.askLogUpload) << "the log is offered after a clean scan only";
  EXPECT_EQ(sink_.ended.statusText, "Scan process aborted.");
  EXPECT_EQ(sink_.log, (std::vector<std::string>{"12:00:00: Scanning, please wait...",
                                                 "12:00:00: Scan aborted! Database records checked: 1 of 3"}));
  EXPECT_TRUE(sink_.rows.empty());
}

TEST_F(QuickScanTest, ProgramStartedAfterTheSnapshotIsEndedByItsHit) {
  planted_.Plant("early.exe");
  DWORD late = 0;
  // The inventory and the first record's running-program search have taken
  // the snapshot by the time the program starts, just before its record.
  sink_.onPump = [&] {
    // Matches exactly one pump, so the program is started once. The number depends on how often
    // the scan pumps before the second record; a change there shows up in the check that late is
    // not 0.
    if (sink_.pumps == 2) late = planted_.StartProgram("late\\nvqlate.exe");
  };
  DatabaseStream database = DatabaseOf({"[Start]", "[A]:%%WinTemp%%\\nvq\\early.exe",
                                        "/0/[B]:%%WinTemp%%\\nvq\\late\\nvqlate.exe"});
  Scan(database);
  ASSERT_NE(late, 0u);
  EXPECT_EQ(state_.alerts.Size(), 2u);
  // The program was not in the snapshot taken earlier, so ending it by its hit needs a look at the
  // processes that run now.
  EXPECT_TRUE(planted_.HasEnded(late));
}

// The presence test answers from a listing of each folder taken once per scan;
// ending a process can take files with it (its delete-on-close files), so the
// listings are taken again after the scan has ended one.
TEST_F(QuickScanTest, FolderListingsAreTakenAgainAfterTheScanEndsAProcess) {
  const std::string held = planted_.Plant("dir\\held.tmp");
  const DWORD pid = planted_.StartProgram("run\\nvqend.exe");
  bool gone = false;
  sink_.onPump = [&] {
    // Waits for the single alert of record B, whose hit ends the helper, and acts once. Further
    // pumps return here, as the file can be deleted only one time.
    if (gone || state_.alerts.Size() != 1) return;
    gone = true;
    EXPECT_TRUE(planted_.HasEnded(pid));
    EXPECT_TRUE(DeleteFileA(held.c_str()));
  };
  // Record A is missing but makes the scan list dir while held.tmp is still there. B ends a
  // process, then the pump deletes the file. C would be found in the old listing, so a second
  // alert means that the listing was not renewed.
  DatabaseStream database = DatabaseOf({"[Start]", "/0/[A]:%%WinTemp%%\\nvq\\dir\\absent.exe", "[B]:nvqend.exe",
                                        "/0/[C]:%%WinTemp%%\\nvq\\dir\\held.tmp"});
  Scan(database);
  ASSERT_TRUE(gone);
  ASSERT_EQ(state_.alerts.Size(), 1u) << state_.alerts.Items().back().Path;
  EXPECT_EQ(state_.alerts.Items()[0].VirusName, "B");
}

TEST_F(QuickScanTest, NamesAFolderListingCouldMistakeAreJudgedAsTheSystemJudgesThem) {
  const std::string longName = planted_.Plant("names\\A Long Threat Name.exe");
  char shortPath[MAX_PATH] = {};
  // The call answers 0 on failure, and the buffer would then hold no usable short name.
  ASSERT_NE(GetShortPathNameA(longName.c_str(), shortPath, MAX_PATH), 0u);
  const std::string shortName = FileNameOf(shortPath);
  planted_.Plant("names\\UPPER.EXE");
  planted_.MakeFolder("names\\folder.exe");
  // Each record in a folder the scan has listed before: the short name,
  // another case, trailing dots and spaces, a folder, a device name, and a
  // name that is not there. The scan finds what the direct query finds.
  const std::vector<std::string> names = {ToLowerAscii(shortName), "upper.exe", "UPPER.EXE. .", "folder.exe",
                                          "nul", "absent.exe"};
  // The missing first name makes the scan list the folder, so the names after it can be answered
  // from that listing.
  std::vector<std::string> lines = {"[Start]", "/0/[T]:%%WinTemp%%\\nvq\\names\\missing.exe"};
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    lines.push_back("/0/[T]:%%WinTemp%%\\nvq\\names\\" + name);
    // The direct query of the system decides what is expected, so the test compares two ways of
    // asking and does not carry its own rules for odd names.
    if (FilePresent(Here() + "names\\" + name)) expected.push_back(Here() + "names\\" + name);
  }
  // Guards the comparison itself: if the direct query found none of the six, an empty result would
  // pass. The folder, the device name and the absent file are the three that must not count.
  ASSERT_EQ(expected.size(), 3u) << "the short name, the other case and the trailing dots name a file";
  DatabaseStream database = DatabaseOf(lines);
  Scan(database, /*reportOnly=*/true);
  std::vector<std::string> paths;
  for (const TFileList& alert : state_.alerts.Items()) paths.push_back(alert.Path);
  EXPECT_EQ(paths, expected);
}

// A database that names the system's own svchost.exe, found running and found
// in the system folder: one alert, unticked and marked; the processes that run
// it live on and the file stays, after the scan and after nvscan --fix.
class SystemHostRecordTest : public QuickScanTest {
 protected:
  const std::string host_ = SystemFolder() + "\\svchost.exe";
  // The first record gives a bare name and is matched by a running program. The second stands
  // under the system folder's section and is matched by its path. Both lead to the same file, so
  // one alert is expected.
  const std::vector<std::string> lines_ = {"[Start]", "[Bad.Running]:svchost.exe", "[System32Root]",
                                           "[Bad.Host]:svchost.exe"};
};

TEST_F(SystemHostRecordTest, ScanReportsItUntickedAndEndsNothing) {
  ASSERT_TRUE(FilePresent(host_));
  // Taken before the scan, so the same processes can be looked for afterwards. An empty list would
  // make that final loop prove nothing, hence the check that follows.
  const std::vector<DWORD> hosts = PlantedMachine::ProcessesRunning(host_);
  ASSERT_FALSE(hosts.empty()) << "Wine runs a service host";
  DatabaseStream database = DatabaseOf(lines_);
  Scan(database);

  const std::string mark = " (protected system file, not touched)";
  ASSERT_EQ(state_.alerts.Size(), 1u);
  // Compared without regard to case, since the alert may carry the path in the spelling of the
  // process snapshot.
  EXPECT_TRUE(EqualsIgnoringCase(state_.alerts.Items()[0].Path, host_)) << state_.alerts.Items()[0].Path;
  // The row must exist before its end is cut out for the comparison with the mark.
  ASSERT_EQ(sink_.rows.size(), 1u);
  EXPECT_EQ(sink_.rows[0].substr(sink_.rows[0].size() - mark.size()), mark);
  EXPECT_EQ(sink_.ticked, (std::vector<bool>{false}));
  for (DWORD pid : hosts) EXPECT_TRUE(PlantedMachine::StillRunning(pid)) << pid;
  EXPECT_TRUE(FilePresent(host_));
}

TEST_F(SystemHostRecordTest, NvscanFixDeletesNothing) {
  const std::vector<DWORD> hosts = PlantedMachine::ProcessesRunning(host_);
  ASSERT_FALSE(hosts.empty()) << "Wine runs a service host";
  const std::string scratch = planted_.MakeFolder("scratch") + "\\";
  const std::string db = WriteDatabaseFile(scratch + "files.dat", lines_);
  std::string out, err;
  // The exit code stays 1 with --fix: the finding is still there, counted apart from the cleaned
  // and the failed ones.
  EXPECT_EQ(RunNvscan("--db \"" + db + "\" --fix", out, err, scratch), 1) << err;
  EXPECT_NE(out.find("cleaned 0, failed 0, 1 protected system files not touched"), std::string::npos) << out;
  EXPECT_NE(out.find("(protected system file, not touched)"), std::string::npos) << out;
  for (DWORD pid : hosts) EXPECT_TRUE(PlantedMachine::StillRunning(pid)) << pid;
  EXPECT_TRUE(FilePresent(host_));
}

// Runs the skip through the command line program, where the only trace is the printed log. The
// record after it must still be found, and the run ends with 1 like any scan with a finding.
TEST_F(QuickScanTest, NvscanSkipsARangeRecordPastTheBound) {
  const std::string after = planted_.Plant("after.exe");
  const std::string scratch = planted_.MakeFolder("scratch") + "\\";
  const std::string db = WriteDatabaseFile(
      scratch + "files.dat",
      {"[Start]", "[Huge]:%%WinTemp%%\\nvq\\x??0?2000000000?.exe", "[After]:%%WinTemp%%\\nvq\\after.exe"});
  std::string out, err;
  EXPECT_EQ(RunNvscan("--db \"" + db + "\" --report-only", out, err, scratch), 1) << err;
  EXPECT_NE(out.find(": Record skipped, it names too many files. Database line: 3"), std::string::npos) << out;
  EXPECT_NE(out.find(after), std::string::npos) << "the records after it are scanned";
}

// The two trailing backslashes mark a folder record, but a plain file bears the name. With no such
// folder to walk, the path without them is tested as a file, and the alert must not be marked as a
// folder.
TEST_F(QuickScanTest, MissingFolderRecordStillTestsItsPathAsAFile) {
  const std::string file = planted_.Plant("notafolder");
  DatabaseStream database = DatabaseOf({"[Start]", "[Worm.Odd]:%%WinTemp%%\\nvq\\notafolder\\\\"});
  Scan(database, /*reportOnly=*/true);
  ASSERT_EQ(state_.alerts.Size(), 1u);
  EXPECT_EQ(state_.alerts.Items()[0].Path, file);
  EXPECT_FALSE(state_.alerts.Items()[0].IsFolder);
}

}  // namespace
}  // namespace norvane
