// The fix against a machine of the test's own: which alerts it cleans, the
// order of its changes, its retries on the machine's clock, abort, folders and
// the send-log marks. Native, so it runs under the sanitizers; the Wine tests
// run the same engine on the real machine.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "fake_remedy_machine.h"
#include "recording_remedy_sink.h"
#include "remedy/fix_alerts.h"
#include "scan/infected_summary.h"
#include "scan/scan_state.h"

namespace norvane::testing {
namespace {

// Each test plants files and folders in the fake machine, records alerts in the scan state, sets
// ticks or answers on the sink and then calls Run(), which drives a FixAlerts engine over those
// same members. Results are read back from the returned summary, from the machine's ordered list
// of changes and from what the sink recorded. Time moves only when a deletion is tried, half a
// second each, so the expected durations and retry counts are exact. All input has to be in place
// before Run(). A test that loops over cases replaces machine, sink and state first, because
// changes, log lines and alerts would otherwise carry over.
class FixAlertsMachineTest : public ::testing::Test {
 protected:
  // The expected log lines, boxes and row texts are literals, so the default texts have to be
  // loaded before any run.
  void SetUp() override { texts.AssignDefaults(); }

  // The engine is built anew on each call, while everything it works on belongs to the fixture and
  // can be inspected afterwards.
  FixSummary Run() {
    FixAlerts fix(state, texts, machine, sink);
    fix.uploadLog = [this] { ++uploads; };
    // The hook is set only when a path was given, so the other tests run the engine with no
    // leaveAlone callback.
    if (!leaveAlone.empty()) {
      fix.leaveAlone = [this](const std::string& path) { return path == leaveAlone; };
    }
    return fix.Run();
  }
  // A failed ASSERT inside a helper returns from the helper only; the calling test is marked as
  // failed but carries on.
  void Record(const TFileList& alert) { ASSERT_TRUE(state.alerts.Record(alert)); }

  FakeRemedyMachine machine;
  ScanState state;
  MessageTexts texts;
  RecordingRemedySink sink;
  std::string leaveAlone;
  int uploads = 0;
};

TEST_F(FixAlertsMachineTest, ATickedFileIsEndedDeletedTwiceAndItsAutostartValuesRemovedBetween) {
  machine.Plant("C:\\x\\evil.exe");
  Record(MakeAlert("C:\\x\\evil.exe", "Demo.Evil", 0));
  state.abortRequested = true;  // left over from the scan: the fix clears it

  const FixSummary summary = Run();

  // The second attempt finds the file gone and is the last.
  EXPECT_EQ(machine.changes,
            (std::vector<std::string>{"terminate evil.exe", "delete C:\\x\\evil.exe", "autostart C:\\x\\evil.exe",
                                      "terminate evil.exe", "delete C:\\x\\evil.exe"}));
  EXPECT_EQ(summary.cleanedCount, 1);
  EXPECT_FALSE(summary.aborted);
  // Seconds counted on the machine's clock, written with its decimal separator.
  EXPECT_EQ(sink.rows[0], "Clean...[1,00 sec]");
  // Two deletions move the clock from 100.0 to 101.0, which gives 1.0 here and "1,00" in the row,
  // the comma being the fake machine's default separator.
  EXPECT_EQ(sink.stoppedAt, (std::vector<double>{1.0}));
  EXPECT_EQ(sink.logLines, (std::vector<std::string>{"", "T: Cleaning please wait...", "T: Cleaning Demo.Evil",
                                                     "T: File cleaned C:\\x\\evil.exe",
                                                     "T Cleaning process finished!"}));
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{"Information|1 alerts have been cleaned!"}));
  EXPECT_EQ(sink.events.back(), "status Fix process finished.");
}

TEST_F(FixAlertsMachineTest, TheTickDecidesForPrimaryRowsOnlyAndLeaveAloneSparesAnyFile) {
  // Row -1 stands for an alert without a row, which has no tick to consult.
  const struct {
    const char* path;
    AlertKind kind;
    int row;
    bool cleaned;
  } cases[] = {
      {"C:\\ticked.exe", kPrimary, 0, true},
      {"C:\\unticked.exe", kPrimary, 1, false},
      {"C:\\rowless.exe", kPrimary, -1, true},
      {"C:\\copy\\unticked.exe", kFullScanCopy, 1, true},  // a copy carries its primary's row
      {"C:\\folder\\inside.exe", kInFolder, 1, true},
      {"C:\\left.exe", kPrimary, 2, false},
  };
  for (const auto& c : cases) {
    machine.Plant(c.path);
    Record(MakeAlert(c.path, std::string("Demo.") + c.path, c.row, c.kind));
  }
  // Three cases share row 1, so this one unticked row shows the difference: the primary is spared,
  // while the copy and the file in the folder are still cleaned.
  sink.unticked[1] = true;
  leaveAlone = "C:\\left.exe";

  const FixSummary summary = Run();

  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(machine.files.count(c.path) == 0, c.cleaned);
    // Surviving is not enough for a spared file: no deletion of it may even have been tried, since
    // a failed try is recorded too.
    EXPECT_EQ(machine.Changes(std::string("delete ") + c.path).empty(), !c.cleaned);
  }
  EXPECT_EQ(summary.cleanedCount, 4);
  // A file spared by its tick is not reported here, only the one spared by leaveAlone.
  EXPECT_EQ(summary.leftFiles, (std::vector<std::string>{"C:\\left.exe"}));
  // Only primary rows are written; the spared ones not at all.
  EXPECT_EQ(sink.rows.size(), 1u);
  EXPECT_EQ(sink.rows.count(1), 0u);
}

TEST_F(FixAlertsMachineTest, AProtectedFileIsNeitherEndedNorDeletedEvenWhenTickedOrRowless) {
  for (const char* path : {"C:\\Windows\\explorer.exe", "C:\\Windows\\system32\\svchost.exe", "C:\\x\\evil.exe"}) {
    machine.Plant(path);
  }
  machine.protectedFiles = {"C:\\Windows\\explorer.exe", "C:\\Windows\\system32\\svchost.exe"};
  // One protected file is a ticked primary and the other a copy without a row, so protection has
  // to hold on both paths. The ordinary file after them shows that the run goes on.
  Record(MakeAlert("C:\\Windows\\explorer.exe", "Demo.Explorer", 0));
  Record(MakeAlert("C:\\Windows\\system32\\svchost.exe", "Demo.Host", -1, kFullScanCopy));
  Record(MakeAlert("C:\\x\\evil.exe", "Demo.Evil", 1));

  const FixSummary summary = Run();

  EXPECT_EQ(summary.protectedFiles, (std::vector<std::string>{"C:\\Windows\\explorer.exe",
                                                               "C:\\Windows\\system32\\svchost.exe"}));
  EXPECT_EQ(summary.cleanedCount, 1);
  // Terminations are recorded by bare file name, not by path, so the prefix holds no folder.
  EXPECT_TRUE(machine.Changes("terminate explorer").empty());
  EXPECT_TRUE(machine.Changes("terminate svchost").empty());
  EXPECT_EQ(machine.Changes("delete "), (std::vector<std::string>{"delete C:\\x\\evil.exe", "delete C:\\x\\evil.exe"}));
  EXPECT_EQ(sink.rows.count(0), 0u);
  // Index 2 is the first line about an alert, after the empty line and the "please wait" line.
  EXPECT_EQ(sink.logLines[2], "T: C:\\Windows\\explorer.exe (protected system file, not touched)");
}

TEST_F(FixAlertsMachineTest, AFileAlreadyGoneCountsAsCleanedWithoutAnyChange) {
  // The file is never planted, so the machine reports it absent from the start. With no deletion
  // tried the clock stands still, hence 0,00 seconds.
  Record(MakeAlert("C:\\gone.exe", "Demo.Gone", 0));

  const FixSummary summary = Run();

  EXPECT_TRUE(machine.changes.empty());
  EXPECT_EQ(summary.cleanedCount, 1);
  EXPECT_EQ(sink.rows[0], "Clean...[0,00 sec]");
}

// Each deletion moves the clock on half a second; the retries stop once the
// clock has passed the limit, or as soon as the file is gone.
TEST_F(FixAlertsMachineTest, RetriesRunOnTheMachinesClockUntilTheFileGoesOrTheLimitPasses) {
  // Held(5) refuses five deletions and the sixth succeeds, so 6 are expected. A free file goes at
  // once but still gets its second deletion, so 2 is the least for a file that was present. Held()
  // never lets go, so only the clock ends that case.
  const struct {
    const char* name;
    FakeRemedyMachine::File file;
    bool cleaned;
    int deletions;
  } cases[] = {
      {"released after five tries", FakeRemedyMachine::Held(5), true, 6},
      {"gone at the first try, deleted once more", {}, true, 2},
      {"held throughout", FakeRemedyMachine::Held(), false, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine = FakeRemedyMachine();
    sink = RecordingRemedySink();
    state = ScanState();
    machine.Plant("C:\\held.exe", c.file);
    Record(MakeAlert("C:\\held.exe", "Demo.Held", 0));

    const FixSummary summary = Run();

    const int deletions = static_cast<int>(machine.Changes("delete ").size());
    EXPECT_EQ(deletions, c.deletions);
    EXPECT_EQ(summary.failedFiles.empty(), c.cleaned);
    if (c.cleaned) continue;
    // Tried until the clock passed the limit: one try more would be past it.
    ASSERT_EQ(sink.stoppedAt.size(), 1u);
    // Nine tries take 4.5 seconds and eight take 4.0, so these two checks and the count of 9 agree
    // only while the limit is at least 4.0 and below 4.5. Changing kFixRetrySeconds or
    // secondsPerDeletion beyond that means changing the count as well.
    EXPECT_GT(sink.stoppedAt[0], kFixRetrySeconds);
    EXPECT_LE(sink.stoppedAt[0] - machine.secondsPerDeletion, kFixRetrySeconds);
    EXPECT_EQ(sink.rows[0], "[Err] C:\\held.exe");
    // A failure brings its own error box first, and the closing count still appears, even at zero.
    EXPECT_EQ(sink.boxes, (std::vector<std::string>{"Error|Cannot clean file C:\\held.exe.",
                                                    "Information|0 alerts have been cleaned!"}));
    EXPECT_EQ(sink.logLines[3], "T: Cannot clean file.");
  }
}

TEST_F(FixAlertsMachineTest, AbortStopsTheRetriesAndSkipsTheRestAndTheFolders) {
  machine.Plant("C:\\one.exe", FakeRemedyMachine::Held());
  machine.Plant("C:\\two.exe");
  machine.folders.insert("C:\\nest");
  Record(MakeAlert("C:\\one.exe", "Demo.One", 0));
  Record(MakeAlert("C:\\two.exe", "Demo.Two", 1));
  Record(MakeAlert("C:\\nest", "Demo.Nest", 2, kFolder));
  // The flag is raised from inside the run because the fix clears one that was set beforehand. It
  // goes up at the first pump that sees two deletions, and the three expected below mean that one
  // more deletion still follows before the retries stop.
  sink.onPump = [&] {
    if (machine.Changes("delete ").size() >= 2) state.abortRequested = true;
  };

  const FixSummary summary = Run();

  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(machine.Changes("delete ").size(), 3u);
  EXPECT_TRUE(machine.files.count("C:\\two.exe"));
  EXPECT_TRUE(machine.Changes("rmdir ").empty());
  // Only the first file was started, so there is a single stop time.
  EXPECT_EQ(sink.stoppedAt.size(), 1u);
  const std::vector<std::string> lastLines(sink.logLines.end() - 2, sink.logLines.end());
  EXPECT_EQ(lastLines, (std::vector<std::string>{"T: Cleaning process aborted!",
                                                 "If you wish Click on \"Quick Scan\" button to start scan again."}));
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_EQ(sink.events.back(), "status Fix process aborted.");
}

TEST_F(FixAlertsMachineTest, FoldersAreRemovedDeepestFirstAfterTheirFilesWhateverTheirTick) {
  // The fake refuses to remove a folder while any file or folder lies beneath it, so taking C:\top
  // before its subfolders, or before a.exe is gone, would fail.
  machine.folders = {"C:\\top", "C:\\top\\sub", "C:\\top\\sub\\deep", "C:\\kept"};
  machine.Plant("C:\\top\\sub\\a.exe");
  machine.Plant("C:\\kept\\held.exe", FakeRemedyMachine::Held());
  Record(MakeAlert("C:\\top", "Demo.Top", 0, kFolder));
  Record(MakeAlert("C:\\top\\sub", "Demo.Top", -1, kSubfolder));
  Record(MakeAlert("C:\\top\\sub\\a.exe", "Demo.Top", -1, kInFolder));
  Record(MakeAlert("C:\\top\\sub\\deep", "Demo.Top", -1, kSubfolder));
  Record(MakeAlert("C:\\kept", "Demo.Kept", 1, kFolder));
  Record(MakeAlert("C:\\kept\\held.exe", "Demo.Kept", -1, kInFolder));
  sink.unticked[0] = true;

  const FixSummary summary = Run();

  // The order expected is the reverse of the recording order, not a sort by depth: C:\kept was
  // recorded last and is tried first. Parents recorded before their children therefore go after
  // them. C:\kept is tried although its file could not be deleted, and stays because it is not
  // empty.
  EXPECT_EQ(machine.Changes("rmdir "), (std::vector<std::string>{"rmdir C:\\kept", "rmdir C:\\top\\sub\\deep",
                                                                  "rmdir C:\\top\\sub", "rmdir C:\\top"}));
  EXPECT_EQ(machine.folders, (std::set<std::string>{"C:\\kept"}));
  EXPECT_EQ(summary.failedFolders, (std::vector<std::string>{"C:\\kept"}));
  EXPECT_EQ(summary.cleanedCount, 4);  // a.exe and three folders
  // Row 0 was unticked, yet its folder is removed and the row written, without a time.
  EXPECT_EQ(sink.rows[0], "Clean...");
  EXPECT_EQ(sink.rows[1], "Err...");
}

TEST_F(FixAlertsMachineTest, SummaryLinesAreMarkedAndTheLogOfferedOnlyWithTheSendLogFlag) {
  // The first case would answer yes but is never asked, so the flag alone must keep the log from
  // being uploaded.
  const struct {
    bool offer;
    bool answer;
    int uploads;
  } cases[] = {{false, true, 0}, {true, false, 0}, {true, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offer) + std::to_string(c.answer));
    machine = FakeRemedyMachine();
    sink = RecordingRemedySink();
    state = ScanState();
    // The counter belongs to the fixture and would otherwise add up over the cases.
    uploads = 0;
    machine.Plant("C:\\logged.exe");
    machine.Plant("C:\\lock.exe", FakeRemedyMachine::Held());
    Record(MakeAlert("C:\\logged.exe", "Demo.Logged", 0));
    Record(MakeAlert("C:\\lock.exe", "Lock:Demo", 1));
    const std::string cleaned = InfectedSummary::LineFor("C:\\logged.exe", "Demo.Logged", "m", 64);
    const std::string failed = InfectedSummary::LineFor("C:\\lock.exe", "Lock:Demo", "m", 64);
    state.summary.Add(cleaned);
    state.summary.Add(failed);
    // This has to follow the reset of state above, which would wipe it.
    state.sendLogOffer = c.offer;
    sink.answer = c.answer;

    std::vector<std::string> expected = state.summary.Lines();  // in the summary's own order
    for (std::string& line : expected) {
      // The comparison is evaluated before the append, so it sees the unmarked line. The deleted
      // file's line ends in "Ok;" and the held one's in "Locked_Err;"; without the offer both stay
      // as they were added.
      if (c.offer) line += line == cleaned ? "Ok;" : "Locked_Err;";
    }

    Run();

    EXPECT_EQ(state.summary.Lines(), expected);
    EXPECT_EQ(sink.boxes.size(), c.offer ? 3u : 2u);  // the error, the count, the question
    EXPECT_EQ(uploads, c.uploads);
  }
}

// A value on the registry ignore list stays where it is; the log names it.
TEST_F(FixAlertsMachineTest, AutostartValuesOnTheIgnoreListAreNamedInTheLog) {
  machine.Plant("C:\\x\\evil.exe");
  // The fake hands these values over when the autostart values of this path are removed, and
  // taking them empties its list, so the log names each once.
  machine.keptValues["C:\\x\\evil.exe"] = {"HKEY_CURRENT_USER\\Run\\Evil"};
  Record(MakeAlert("C:\\x\\evil.exe", "Demo.Evil", 0));
  Run();
  // The kept value is logged before the file's own result and does not stop the file from counting
  // as cleaned.
  EXPECT_EQ(sink.logLines, (std::vector<std::string>{"", "T: Cleaning please wait...", "T: Cleaning Demo.Evil",
                                                     "T: On the registry ignore list, left in place: "
                                                     "HKEY_CURRENT_USER\\Run\\Evil",
                                                     "T: File cleaned C:\\x\\evil.exe",
                                                     "T Cleaning process finished!"}));
}

}  // namespace
}  // namespace norvane::testing
