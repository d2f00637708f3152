// The fix on real files and processes under Wine, reporting to a recording
// sink. Alerts are recorded directly, as a scan would have left them.
#include "remedy/fix_alerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "base/message_texts.h"
#include "fix_test_support.h"
#include "machine_state.h"
#include "remedy/live_remedy_machine.h"
#include "scan/infected_summary.h"
#include "scan/scan_state.h"
#include "systools/startup_baseline.h"

namespace norvane::testing {
namespace {

// Lets a test spell a path in another case than the planted file. The cast to unsigned char is
// needed because toupper is undefined for negative values, which a plain char above 0x7F can be.
std::string ToUpperAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The anchors make this match a whole row: "Clean...[0.02 sec]" passes, while "Clean...", the text
// a removed folder's row gets, does not. The seconds vary from run to run, so tests compare the
// form and not the number.
const std::regex kCleanedRow(R"(^Clean\.\.\.\[\d+\.\d\d sec\]$)");

// The real machine, but the autostart values the fix would remove are only noted.
class AutostartNotingMachine : public LiveRemedyMachine {
 public:
  // Keeps a reference to the caller's list, so the list must outlive the machine. In the fixture
  // it does: the list is a member and the machine a local of Run().
  explicit AutostartNotingMachine(std::vector<std::string>& calls) : calls_(calls) {}
  // Stands in for the registry step only; every other operation is inherited, so files are really
  // deleted and processes really ended. Returning false tells the fix that no value was removed.
  bool RemoveAutostartValues(const std::string& path) override {
    calls_.push_back(path);
    return false;
  }

 private:
  std::vector<std::string>& calls_;
};

// Holds what a fix reads and what it reports to, so that a test can prepare the state, call Run()
// and then look at the disk, the sink and the state. GoogleTest builds a new fixture for each
// TEST_F, but tests that loop over cases must reset the sink and state themselves.
class FixAlertsTest : public ::testing::Test {
 protected:
  // The expected rows, log lines and boxes in these tests are the default texts, so the texts must
  // be loaded before any fix runs.
  void SetUp() override { texts.AssignDefaults(); }

  // Builds a new machine and a new FixAlerts for each call; only the fixture's members carry over
  // from one call to the next. The upload callback just counts, which lets a test tell whether the
  // user's answer led to an upload.
  FixSummary Run() {
    AutostartNotingMachine machine(autostartCalls);
    FixAlerts fix(state, texts, machine, sink);
    fix.uploadLog = [this] { ++uploads; };
    return fix.Run();
  }
  // ASSERT_TRUE returns from this helper only. If the list refuses an alert, the test is marked as
  // failed but goes on running.
  void Record(const TFileList& alert) { ASSERT_TRUE(state.alerts.Record(alert)); }
  // Looks for the text anywhere inside any recorded event, so a prefix such as "Other." finds
  // every alert whose name starts that way.
  bool Mentioned(const std::string& text) const {
    return std::any_of(sink.events.begin(), sink.events.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
  }

  PlantedMachine planted{"nvfix"};
  ScanState state;
  MessageTexts texts;
  RecordingRemedySink sink;
  std::vector<std::string> autostartCalls;
  int uploads = 0;
};

// Windows refuses to delete a read-only file, so the fix has to deal with the attributes before
// its delete can succeed. The last case sets all three attributes together.
TEST_F(FixAlertsTest, TickedFilesAreDeletedWhateverTheirAttributes) {
  const struct {
    const char* name;
    DWORD attributes;
  } cases[] = {
      {"plain.exe", FILE_ATTRIBUTE_NORMAL},
      {"readonly.exe", FILE_ATTRIBUTE_READONLY},
      {"hidden.exe", FILE_ATTRIBUTE_HIDDEN},
      {"system.dll", FILE_ATTRIBUTE_SYSTEM},
      {"all.sys", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
  };
  std::vector<std::string> paths;
  for (const auto& c : cases) {
    paths.push_back(planted.Plant(c.name));
    ASSERT_TRUE(SetFileAttributesA(paths.back().c_str(), c.attributes));
    // The path has already been added, so size() - 1 is this file's index: the first file gets row
    // 0 and the fifth row 4. The checks after the fix use the same index for paths, cases and
    // rows.
    Record(MakeAlert(paths.back(), std::string("Demo.") + c.name, static_cast<int>(paths.size()) - 1));
  }
  state.abortRequested = true;  // left over from the scan: the fix clears it

  const FixSummary summary = Run();

  // Two opening lines, then two lines for each file in the order recorded, then the closing line:
  // 2 + 5 * 2 + 1 = 13. The closing line has no colon after the time mark, unlike the others.
  std::vector<std::string> expectedLog = {"", "T: Cleaning please wait..."};
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_FALSE(Exists(paths[i])) << paths[i];
    EXPECT_TRUE(std::regex_match(sink.rows[static_cast<int>(i)], kCleanedRow)) << sink.rows[static_cast<int>(i)];
    expectedLog.push_back(std::string("T: Cleaning Demo.") + cases[i].name);
    expectedLog.push_back("T: File cleaned " + paths[i]);
  }
  expectedLog.push_back("T Cleaning process finished!");
  EXPECT_EQ(sink.logLines, expectedLog);
  EXPECT_EQ(autostartCalls, paths);  // once per file, after its first delete
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{"Information|5 alerts have been cleaned!"}));
  EXPECT_EQ(summary.cleanedCount, 5);
  EXPECT_TRUE(summary.failedFiles.empty());
  EXPECT_FALSE(summary.aborted);
  EXPECT_FALSE(state.abortRequested);

  // The order of one file's reports, and the buttons around the whole fix.
  const std::vector<std::string> firstFile(sink.events.begin(), sink.events.begin() + 7);
  // Two log lines and "begin" open the fix, and the other four events belong to the first file.
  // Its row reaches the final text before "File cleaned" is logged, which is why that line is not
  // among the seven. The final row is taken from the sink because its seconds vary.
  EXPECT_EQ(firstFile, (std::vector<std::string>{"log ", "log T: Cleaning please wait...", "begin",
                                                 "status Cleaning Demo.plain.exe", "log T: Cleaning Demo.plain.exe",
                                                 "row 0 Cleaning...", "row 0 " + sink.rows[0]}));
  // The end of the fix is reported before the last status text, and both come after the closing
  // log line.
  const std::vector<std::string> last(sink.events.end() - 2, sink.events.end());
  EXPECT_EQ(last, (std::vector<std::string>{"end fix off", "status Fix process finished."}));
}

// An alert is skipped only when it is a primary one whose row exists and is unticked. The copy
// shares its file name with the spared file, so the test also shows that files are told apart by
// their whole path.
TEST_F(FixAlertsTest, UntickedPrimaryRowIsNeitherTouchedNorReported) {
  const std::string spared = planted.Plant("spared.exe");
  const std::string ticked = planted.Plant("ticked.exe");
  const std::string copy = planted.Plant("copies\\spared.exe");
  const std::string rowless = planted.Plant("rowless.exe");
  Record(MakeAlert(spared, "Demo.Spared", 0));
  Record(MakeAlert(ticked, "Demo.Ticked", 1));
  // Full-scan copies, and primary alerts without a row, have no tick to consult.
  Record(MakeAlert(copy, "Demo.Copy", -1, kFullScanCopy));
  Record(MakeAlert(rowless, "Demo.Rowless", -1));
  sink.unticked[0] = true;

  const FixSummary summary = Run();

  EXPECT_TRUE(Exists(spared));
  EXPECT_FALSE(Mentioned("Demo.Spared"));
  EXPECT_FALSE(Mentioned(spared));
  EXPECT_FALSE(Exists(ticked));
  EXPECT_FALSE(Exists(copy));
  EXPECT_FALSE(Exists(rowless));
  // The size must be checked before rows[1] is read below, since operator[] on a map adds an entry
  // that is missing.
  EXPECT_EQ(sink.rows.size(), 1u);  // only the ticked row is written
  EXPECT_TRUE(std::regex_match(sink.rows[1], kCleanedRow));
  EXPECT_EQ(summary.cleanedCount, 3);
  EXPECT_EQ(autostartCalls, (std::vector<std::string>{ticked, copy, rowless}));
}

// The tick is consulted for primary files, not for folders: row 0 is unticked here and the whole
// tree still goes. Files have to go first, because Windows removes a directory only when it is
// empty.
TEST_F(FixAlertsTest, InfectedFolderIsEmptiedAndRemovedDeepestFirstEvenWhenUnticked) {
  const std::string nest = planted.MakeFolder("nest");
  const std::string a = planted.Plant("nest\\a.dll");
  planted.MakeFolder("nest\\empty");
  const std::string b = planted.Plant("nest\\sub\\b.dll");
  const std::string c = planted.Plant("nest\\sub\\deeper\\c.dll");
  ASSERT_TRUE(SetFileAttributesA(c.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // As the scan's folder walk records them: each folder before what it holds.
  Record(MakeAlert(nest, "Demo.Nest", 0, kFolder));
  Record(MakeAlert(a, "Demo.Nest", -1, kInFolder));
  Record(MakeAlert(nest + "\\empty", "Demo.Nest", -1, kSubfolder));
  Record(MakeAlert(nest + "\\sub", "Demo.Nest", -1, kSubfolder));
  Record(MakeAlert(b, "Demo.Nest", -1, kInFolder));
  Record(MakeAlert(nest + "\\sub\\deeper", "Demo.Nest", -1, kSubfolder));
  Record(MakeAlert(c, "Demo.Nest", -1, kInFolder));
  sink.unticked[0] = true;

  const FixSummary summary = Run();

  EXPECT_FALSE(Exists(nest));
  // Three files and four folders: nest, empty, sub and deeper. Each recorded alert counts once.
  EXPECT_EQ(summary.cleanedCount, 7);
  EXPECT_TRUE(summary.failedFolders.empty());
  std::vector<std::string> folderLines;
  for (const std::string& line : sink.logLines) {
    if (line.find("Director") != std::string::npos) folderLines.push_back(line);
  }
  // This is the recording order reversed. Since a folder is recorded before what it holds, going
  // backwards reaches deeper before sub, and nest last, without comparing any paths.
  EXPECT_EQ(folderLines, (std::vector<std::string>{"T: Directory removed " + nest + "\\sub\\deeper",
                                                   "T: Directory removed " + nest + "\\sub",
                                                   "T: Directory removed " + nest + "\\empty",
                                                   "T: Directory removed " + nest}));
  // Only the top folder has a row; the alerts inside it were recorded with -1 and write none. A
  // folder's row carries no seconds.
  EXPECT_EQ(sink.rows, (std::map<int, std::string>{{0, "Clean..."}}));
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{"Information|7 alerts have been cleaned!"}));
}

// The fix processes window messages while it works, and a handler may change the shared alert
// list. The fix must therefore work on alerts it took before the first pump.
TEST_F(FixAlertsTest, AListRefilledWhileMessagesArePumpedLeavesTheFixOnItsOwnAlerts) {
  const std::string first = planted.Plant("first.exe");
  const std::string second = planted.Plant("second.exe");
  const std::string nest = planted.MakeFolder("nest");
  Record(MakeAlert(first, "Demo.First", 0));
  Record(MakeAlert(second, "Demo.Second", 1));
  Record(MakeAlert(nest, "Demo.Nest", 2, kFolder));
  // Window code run by the first pump starts the program-wide list over, as a
  // scan would: as many alerts, on files and a folder nobody asked to clean.
  const std::string otherFirst = planted.Plant("other\\first.exe");
  const std::string otherSecond = planted.Plant("other\\second.exe");
  const std::string otherNest = planted.MakeFolder("other\\nest");
  bool refilled = false;
  // Refills the list with the same number of alerts, three, so a fix that still read the shared
  // list by index would stay in range and delete the wrong files. Their kinds and their row of -1
  // mean that no tick would hold them back either.
  sink.onPump = [&] {
    // The sink may pump many times; exchange returns false only on the first call, so the list is
    // replaced once.
    if (std::exchange(refilled, true)) return;
    state.alerts.Clear();
    Record(MakeAlert(otherFirst, "Other.First", -1, kInFolder));
    Record(MakeAlert(otherSecond, "Other.Second", -1, kInFolder));
    Record(MakeAlert(otherNest, "Other.Nest", -1, kSubfolder));
  };

  const FixSummary summary = Run();

  EXPECT_TRUE(refilled);
  EXPECT_FALSE(Exists(first));
  EXPECT_FALSE(Exists(second));
  EXPECT_FALSE(Exists(nest));
  EXPECT_TRUE(Exists(otherFirst));
  EXPECT_TRUE(Exists(otherSecond));
  EXPECT_TRUE(Exists(otherNest));
  EXPECT_EQ(summary.cleanedCount, 3);
  EXPECT_FALSE(Mentioned("Other."));
}

// Windows does not delete the file of a running program, so the process has to be ended before the
// delete can work. Both results are checked, as is a normal cleaned row.
TEST_F(FixAlertsTest, RunningProgramUnderTheThreatsNameIsEndedAndItsFileDeleted) {
  const DWORD worm = planted.StartProgram("run\\nvfixworm.exe");
  const std::string path = planted.Root() + "run\\nvfixworm.exe";
  Record(MakeAlert(path, "Demo.Worm", 0));

  const FixSummary summary = Run();

  EXPECT_TRUE(planted.HasEnded(worm));
  EXPECT_FALSE(Exists(path));
  EXPECT_TRUE(std::regex_match(sink.rows[0], kCleanedRow)) << sink.rows[0];
  EXPECT_EQ(summary.cleanedCount, 1);
}

TEST_F(FixAlertsTest, FileAlreadyGoneCountsAsCleanedAtOnce) {
  const std::string gone = planted.Root() + "gone.exe";
  Record(MakeAlert(gone, "Demo.Gone", 0));

  const FixSummary summary = Run();

  EXPECT_EQ(summary.cleanedCount, 1);
  // The leading 0 requires the file to be finished in under a second, so a missing file must not
  // be put through the retry time.
  EXPECT_TRUE(std::regex_match(sink.rows[0], std::regex(R"(^Clean\.\.\.\[0\.\d\d sec\]$)"))) << sink.rows[0];
  EXPECT_EQ(sink.logLines[3], "T: File cleaned " + gone);
  EXPECT_TRUE(autostartCalls.empty());  // nothing was deleted, so nothing else is looked for
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{"Information|1 alerts have been cleaned!"}));
}

// Two files cannot be deleted and one can, so one run shows both outcomes side by side. The two
// survivors differ in their alert names: the one starting with "Lock:" gets its own status word in
// the summary.
TEST_F(FixAlertsTest, HeldFilesSurviveTheirRetriesAndTakeTheFailurePath) {
  const std::string held = planted.Plant("held.exe");
  const std::string pattern = planted.Plant("pattern.sys");
  const std::string cleaned = planted.Plant("cleaned.exe");
  const FileHolder holdHeld(held);
  const FileHolder holdPattern(pattern);
  ASSERT_FALSE(DeleteFileA(held.c_str()));  // the holder keeps it
  Record(MakeAlert(held, "Demo.Held", 0));
  Record(MakeAlert(pattern, "Lock:Sys32.pattern", 1));
  Record(MakeAlert(cleaned, "Demo.Cleaned", 2));

  state.sendLogOffer = true;
  // This line belongs to no recorded alert and must come out of the fix unchanged.
  const std::string other = "!Infected unrelated.exe=;c:\\x\\;Demo.Other;d41d8cd98f00b204e9800998ecf8427e;0;";
  for (const std::string& line : {InfectedSummary::LineFor(held, "Demo.Held", "m1", 64),
                                  InfectedSummary::LineFor(pattern, "Lock:Sys32.pattern", "m2", 64),
                                  InfectedSummary::LineFor(cleaned, "Demo.Cleaned", "m3", 64), other}) {
    state.summary.Add(line);
  }
  // The expectation is copied before the fix runs and changed by hand: each matching line gets its
  // status word at the end, and order and number stay as they were. rfind with position 0 tests
  // for a prefix only. The words are written only because sendLogOffer is set above.
  std::vector<std::string> expectedSummary = state.summary.Lines();
  for (std::string& line : expectedSummary) {
    if (line.rfind("!Infected held.exe=", 0) == 0) line += "Err;";
    if (line.rfind("!Infected pattern.sys=", 0) == 0) line += "Locked_Err;";
    if (line.rfind("!Infected cleaned.exe=", 0) == 0) line += "Ok;";
  }
  sink.answer = true;

  const FixSummary summary = Run();

  EXPECT_TRUE(Exists(held));
  EXPECT_TRUE(Exists(pattern));
  EXPECT_FALSE(Exists(cleaned));
  // The holder must still be alive, otherwise the file would have survived for some reason other
  // than being held.
  EXPECT_TRUE(holdHeld.Running());
  EXPECT_EQ(sink.rows[0], "[Err] " + held);
  EXPECT_EQ(sink.rows[1], "[Err] " + pattern);
  EXPECT_TRUE(std::regex_match(sink.rows[2], kCleanedRow));
  // Each survivor was retried for the whole time allowed.
  ASSERT_EQ(sink.stoppedAt.size(), 3u);
  EXPECT_GT(sink.stoppedAt[0], kFixRetrySeconds);
  EXPECT_GT(sink.stoppedAt[1], kFixRetrySeconds);
  // Each failure is shown as it happens, the count comes once at the end, and the log question
  // follows it. The end box counts cleaned alerts only, so it says 1 of the three.
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{
                            "Error|Cannot clean file " + held + ".",
                            "Error|Cannot clean file " + pattern + ".",
                            "Information|1 alerts have been cleaned!",
                            "Question|Do you wish to send us your log file for further analyze and statistics?",
                        }));
  EXPECT_EQ(uploads, 1);
  EXPECT_EQ(std::count(sink.logLines.begin(), sink.logLines.end(), "T: Cannot clean file."), 2);
  EXPECT_EQ(state.summary.Lines(), expectedSummary);
  EXPECT_EQ(summary.failedFiles, (std::vector<std::string>{held, pattern}));
  EXPECT_EQ(summary.cleanedCount, 1);
}

// A directory that still holds a file cannot be removed, so one held file makes the folder fail
// too. The other file is still deleted and is the only alert counted as cleaned.
TEST_F(FixAlertsTest, FolderKeepingASurvivingFileIsReportedButAsksNothing) {
  const std::string nest = planted.MakeFolder("nest");
  const std::string held = planted.Plant("nest\\held.dll");
  const std::string gone = planted.Plant("nest\\gone.dll");
  const FileHolder hold(held);
  Record(MakeAlert(nest, "Demo.Nest", 0, kFolder));
  Record(MakeAlert(held, "Demo.Nest", -1, kInFolder));
  Record(MakeAlert(gone, "Demo.Nest", -1, kInFolder));

  const FixSummary summary = Run();

  EXPECT_TRUE(Exists(held));
  EXPECT_FALSE(Exists(gone));
  // The held file has no row of its own, so its failure shows only in its box, the log and the
  // summary. Row 0 belongs to the folder, which gets "Err..." without a path.
  EXPECT_EQ(sink.rows, (std::map<int, std::string>{{0, "Err..."}}));
  EXPECT_NE(std::find(sink.logLines.begin(), sink.logLines.end(), "T: Cannot remove directory " + nest),
            sink.logLines.end());
  // The file's error box, and the end box: none for the folder.
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{"Error|Cannot clean file " + held + ".",
                                                  "Information|1 alerts have been cleaned!"}));
  EXPECT_EQ(summary.failedFiles, (std::vector<std::string>{held}));
  EXPECT_EQ(summary.failedFolders, (std::vector<std::string>{nest}));
}

// The flag is set from inside a pump, as a button click would set it. In the first case the second
// file's row has appeared, so the third file is never reached; in the second case the third file's
// row has its final text, so all files are done and only the folder is left.
TEST_F(FixAlertsTest, AbortStopsAfterTheCurrentStepWithTheAbortedLines) {
  const struct {
    const char* name;
    // When the Abort button is pressed, seen from the sink.
    std::function<bool(const RecordingRemedySink&)> pressed;
    bool thirdFileKept;
  } cases[] = {
      {"while the second file is deleted", [](const RecordingRemedySink& s) { return s.rows.count(1) > 0; }, true},
      {"before the folders",
       [](const RecordingRemedySink& s) { return s.rows.count(2) > 0 && s.rows.at(2) != "Cleaning..."; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sink also drops the onPump of the previous case, which refers to that case's loop
    // variable.
    sink = RecordingRemedySink();
    state.alerts.Clear();
    const std::string nest = planted.MakeFolder("nest");
    std::vector<std::string> files;
    for (const char* name : {"one.exe", "two.exe", "three.exe"}) {
      files.push_back(planted.Plant(name));
      Record(MakeAlert(files.back(), "Demo.Abort", static_cast<int>(files.size()) - 1));
    }
    Record(MakeAlert(nest, "Demo.Nest", 3, kFolder));
    sink.onPump = [&] {
      if (c.pressed(sink)) state.abortRequested = true;
    };

    const FixSummary summary = Run();

    EXPECT_TRUE(summary.aborted);
    EXPECT_FALSE(Exists(files[0]));
    // The second file is not checked, because in the first case the abort arrives while that file
    // is being handled.
    EXPECT_EQ(Exists(files[2]), c.thirdFileKept);
    EXPECT_TRUE(Exists(nest));  // pass 2 never ran
    EXPECT_EQ(sink.rows.count(3), 0u);
    const std::vector<std::string> lastLines(sink.logLines.end() - 2, sink.logLines.end());
    EXPECT_EQ(lastLines, (std::vector<std::string>{"T: Cleaning process aborted!",
                                                   "If you wish Click on \"Quick Scan\" button to start scan again."}));
    EXPECT_TRUE(sink.boxes.empty());
    const std::vector<std::string> last(sink.events.end() - 2, sink.events.end());
    EXPECT_EQ(last, (std::vector<std::string>{"end fix off", "status Fix process aborted."}));
    state.abortRequested = false;
  }
}

// sendLogOffer governs two things: whether status words are added to the summary, and whether the
// log question is asked. With the offer off, the sink's answer of true has no effect and nothing
// is uploaded.
TEST_F(FixAlertsTest, SummaryAndLogQuestionFollowTheSendLogFlag) {
  const struct {
    bool offer;
    bool answer;
    bool asked;
    int uploads;
  } cases[] = {
      {false, true, false, 0},
      {true, false, true, 0},
      {true, true, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offer) + std::to_string(c.answer));
    sink = RecordingRemedySink();
    // Replaces the alerts, the summary and the flags together, so each case starts with one alert
    // and one summary line.
    state = ScanState();
    uploads = 0;
    const std::string file = planted.Plant("logged.exe");
    Record(MakeAlert(file, "Demo.Logged", 0));
    const std::string line = InfectedSummary::LineFor(file, "Demo.Logged", "m", 64);
    state.summary.Add(line);
    state.sendLogOffer = c.offer;
    sink.answer = c.answer;

    Run();

    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(state.summary.Lines(), (std::vector<std::string>{c.offer ? line + "Ok;" : line}));
    // The end box is always shown, and the question makes it two.
    EXPECT_EQ(sink.boxes.size(), c.asked ? 2u : 1u);
    EXPECT_EQ(uploads, c.uploads);
  }
}

// A value is removed when its data names the file by full path, quoted and with arguments or not,
// or by bare file name, ignoring case. "notnvfixauto.exe" contains "nvfixauto.exe" from its fourth
// character on, so a plain substring search would wrongly remove the last two values.
TEST_F(FixAlertsTest, AutostartValuesNamingTheFileAreRemovedFromTheBaselineKeys) {
  const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  // The baseline lists the Run key twice, once for the user and once for the machine, matching the
  // two registry roots used by the values below.
  const std::string baseline =
      planted.Plant("RegBase.rgk", "2\r\n1\r\n" + run + "\r\nuser\r\n2\r\n" + run + "\r\nmachine\r\n");
  const std::string path = planted.Plant("auto\\NvFixAuto.exe");
  const std::string kept = planted.Plant("auto\\NotNvFixAuto.exe");
  const struct {
    HKEY root;
    const char* name;
    std::string data;
    bool removed;
  } values[] = {
      {HKEY_CURRENT_USER, "NvFixQuoted", "\"" + ToUpperAscii(path) + "\" /autorun -min", true},
      {HKEY_LOCAL_MACHINE, "NvFixMachine", "\"" + path + "\"", true},
      {HKEY_LOCAL_MACHINE, "NvFixName", "NVFIXAUTO.EXE", true},
      {HKEY_CURRENT_USER, "NvFixOther", "\"" + kept + "\" /x", false},
      {HKEY_CURRENT_USER, "NvFixOtherName", "notnvfixauto.exe", false},
  };
  std::vector<std::unique_ptr<RegValueGuard>> guards;
  for (const auto& v : values) {
    // The guard is created before the value is written, so that it covers the whole life of the
    // test's change.
    guards.push_back(std::make_unique<RegValueGuard>(v.root, run, v.name));
    WriteRegString(v.root, run, v.name, v.data);
  }
  Record(MakeAlert(path, "Demo.Auto", 0));

  // The fixture's Run() would only note the autostart calls, so this test builds the fix itself on
  // the live machine with its own baseline.
  LiveRemedyMachine machine(baseline);
  FixAlerts fix(state, texts, machine, sink);
  fix.Run();

  EXPECT_FALSE(Exists(path));
  for (const auto& v : values) {
    EXPECT_EQ(ReadRegValue(v.root, run, v.name).has_value(), !v.removed) << v.name;
  }
}

}  // namespace
}  // namespace norvane::testing
