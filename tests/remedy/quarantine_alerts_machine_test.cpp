// Adding a scan's alerts to the quarantine against a machine of the test's
// own: which files are handed to the store, in what order with the
// terminations, and what every answer of the store comes to. Native, so it
// runs under the sanitizers; the Wine tests use a real store.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "fake_remedy_machine.h"
#include "recording_remedy_sink.h"
#include "remedy/quarantine_alerts.h"
#include "scan/scan_state.h"

namespace norvane::testing {
namespace {

// Closes the count box whether or not files were refused, so the tests append it after the count
// and after any paragraphs that give reasons. The breaks are bare \r characters and have to match
// exactly.
const char kBoxEnd[] = "\r\rNote:\rTo Clean reported tasks please click on Fix Button";

// A test plants files in the machine, records alerts in the state and then calls Run. Afterwards
// machine.changes shows what was done to the machine and in what order, while the sink holds what
// the user would have seen.
class QuarantineAlertsMachineTest : public ::testing::Test {
 protected:
  void SetUp() override { texts.AssignDefaults(); }

  // The md5 is made up from the path, so an "add" line in machine.changes shows that the alert's
  // own md5 reached the store. A failed ASSERT_TRUE leaves only this helper; the calling test
  // carries on.
  void Alert(const std::string& path, const std::string& name, int row, AlertKind kind = kPrimary) {
    TFileList alert = MakeAlert(path, name, row, kind);
    alert.Md5 = "md5 of " + path;
    ASSERT_TRUE(state.alerts.Record(alert));
  }
  // Builds a new engine for each call, but state, machine and sink stay the same objects. A test
  // that runs more than once has to reset them itself.
  QuarantineAlertsSummary Run() { return QuarantineAlerts(state, texts, machine, sink).Run(); }

  FakeRemedyMachine machine;
  ScanState state;
  MessageTexts texts;
  RecordingRemedySink sink;
};

// Seven alerts cover the ways a file can go. An unticked row is skipped without a trace, and the
// folder's own alert leaves none either. A file that is gone gets a log line but no termination,
// and a Lock: alert has its program ended but is not copied. Files with row -1 go along without a
// tick.
TEST_F(QuarantineAlertsMachineTest, TicksDecideWhichFilesAreCopiedEachAfterItsProgramsAreEnded) {
  // C:\gone.exe is left out on purpose: its alert is recorded below, but the machine has no such
  // file.
  for (const char* path : {"C:\\plain.exe", "C:\\spared.exe", "C:\\infected\\a.txt", "C:\\copies\\plain.exe",
                           "C:\\lock.exe"}) {
    machine.Plant(path);
  }
  machine.folders.insert("C:\\infected");
  Alert("C:\\plain.exe", "Trojan.Plain", 0);
  Alert("C:\\spared.exe", "Trojan.Spared", 1);
  Alert("C:\\infected", "Worm.Folder", 2, kFolder);
  Alert("C:\\infected\\a.txt", "Worm.Folder", -1, kInFolder);
  Alert("C:\\gone.exe", "Trojan.Gone", 3);
  Alert("C:\\copies\\plain.exe", "Trojan.Plain", -1, kFullScanCopy);
  Alert("C:\\lock.exe", "Lock:Pattern", 4);
  // Row 1 is a file and row 2 the infected folder. Unticking the folder does not hold back a.txt,
  // which has row -1 and so no tick of its own.
  sink.unticked = {{1, true}, {2, true}};
  state.abortRequested = true;  // left over from an earlier aborted run

  const QuarantineAlertsSummary summary = Run();

  // The whole list is compared, so the order counts: the termination comes before the add of the
  // same file. Programs are ended by file name without the folder, which is why "terminate
  // plain.exe" appears for both C:\plain.exe and C:\copies\plain.exe.
  EXPECT_EQ(machine.changes, (std::vector<std::string>{
                                 "terminate plain.exe",
                                 "add C:\\plain.exe|Trojan.Plain|md5 of C:\\plain.exe",
                                 "terminate a.txt",
                                 "add C:\\infected\\a.txt|Worm.Folder|md5 of C:\\infected\\a.txt",
                                 "terminate plain.exe",
                                 "add C:\\copies\\plain.exe|Trojan.Plain|md5 of C:\\copies\\plain.exe",
                                 "terminate lock.exe",
                             }));
  // The three are plain.exe, a.txt and the copy of plain.exe. The missing file and the locked one
  // were not handed to the store, so attempted leaves them out too.
  EXPECT_EQ(summary.added, 3);
  EXPECT_EQ(summary.attempted, 3);
  EXPECT_EQ(summary.lockedNotCopied, (std::vector<std::string>{"C:\\lock.exe"}));
  EXPECT_TRUE(summary.notKept.empty());
  EXPECT_FALSE(summary.aborted);
  EXPECT_EQ(machine.files.size(), 5u);  // nothing is deleted
  // Trojan.Gone and Lock:Pattern have their opening line but no "File added" after it. The two
  // closing lines carry the time without a colon, unlike those above them.
  EXPECT_EQ(sink.logLines, (std::vector<std::string>{
                               "",
                               "T: Adding alerts to Quarantine, please wait...",
                               "T: Add in Quarantine Trojan.Plain",
                               "T: File added C:\\plain.exe",
                               "T: Add in Quarantine Worm.Folder",
                               "T: File added C:\\infected\\a.txt",
                               "T: Add in Quarantine Trojan.Gone",
                               "T: Add in Quarantine Trojan.Plain",
                               "T: File added C:\\copies\\plain.exe",
                               "T: Add in Quarantine Lock:Pattern",
                               "T Current process finished!",
                               "T To Fix tasks click on Fix button!",
                           }));
  const std::vector<std::string> last(sink.events.end() - 3, sink.events.end());
  EXPECT_EQ(last, (std::vector<std::string>{
                      std::string("info Information|3 alerts have been added to quarantine!") + kBoxEnd,
                      "status Process finished.", "end fix on"}));
}

// The store's answer for one ticked file (or a rowless one) and what the
// engine makes of it: a copy, an earlier copy that keeps it, or a file the
// quarantine does not keep, whose row is unticked before the box.
TEST_F(QuarantineAlertsMachineTest, EveryAnswerOfTheStoreComesToACopyOrAReasonWhyNone) {
  // kKeptEarlier stands apart because such a file counts neither as added nor as not kept, and its
  // row stays ticked.
  enum Outcome { kAdded, kKeptEarlier, kNotKept };
  const std::string file = "C:\\f.exe";
  const std::string copy = "C:\\Quarantine\\f.qua";
  // The reason is compared only when the outcome is kNotKept; elsewhere {} just fills the field.
  // copySize matters only with copyThere, and is measured against the 10 bytes given to the file
  // below.
  struct Case {
    const char* name;
    AddResult answer;
    bool readable;
    std::optional<EarlierCopy> earlier;
    bool copyThere;
    std::int64_t copySize;
    Outcome outcome;
    NotKeptReason reason;
  };
  // An earlier copy counts only if an entry names it, its path is known, the copy is there, its
  // size equals the file's and the md5 agrees. The five EarlierCopyUnusable cases each break one
  // of these. CannotCopy appears twice because the store's answer does not say which side failed:
  // whether the file itself can be read decides between FileUnreadable and QuarantineNotWritable.
  const Case cases[] = {
      {"added", AddResult::Added, true, {}, false, 0, kAdded, {}},
      {"earlier copy keeps it, md5 case ignored", AddResult::AlreadyInQuarantine, true,
       EarlierCopy{copy, "MD5 OF FILE"}, true, 10, kKeptEarlier, {}},
      {"no entry names it", AddResult::AlreadyInQuarantine, true, {}, false, 0, kNotKept,
       NotKeptReason::EarlierCopyUnusable},
      {"entry's name leads nowhere", AddResult::AlreadyInQuarantine, true, EarlierCopy{"", "md5 of file"}, false, 0,
       kNotKept, NotKeptReason::EarlierCopyUnusable},
      {"copy gone", AddResult::AlreadyInQuarantine, true, EarlierCopy{copy, "md5 of file"}, false, 0, kNotKept,
       NotKeptReason::EarlierCopyUnusable},
      {"copy of another size", AddResult::AlreadyInQuarantine, true, EarlierCopy{copy, "md5 of file"}, true, 11,
       kNotKept, NotKeptReason::EarlierCopyUnusable},
      {"file changed since", AddResult::AlreadyInQuarantine, true, EarlierCopy{copy, "md5 of old file"}, true, 10,
       kNotKept, NotKeptReason::EarlierCopyUnusable},
      {"no md5 recorded", AddResult::AlreadyInQuarantine, true, EarlierCopy{copy, ""}, true, 10, kNotKept,
       NotKeptReason::EarlierCopyUnusable},
      {"index unreadable", AddResult::IndexUnreadable, true, {}, false, 0, kNotKept, NotKeptReason::IndexUnreadable},
      {"file cannot be read", AddResult::CannotCopy, false, {}, false, 0, kNotKept, NotKeptReason::FileUnreadable},
      {"copy cannot be written", AddResult::CannotCopy, true, {}, false, 0, kNotKept,
       NotKeptReason::QuarantineNotWritable},
      {"folder cannot be made", AddResult::CannotCreateFolder, true, {}, false, 0, kNotKept,
       NotKeptReason::QuarantineNotWritable},
      {"index not saved", AddResult::IndexNotSaved, true, {}, false, 0, kNotKept,
       NotKeptReason::QuarantineNotWritable},
  };
  for (const Case& c : cases) {
    // Row -1 gives the same counts and reason as row 0, but there is no row to untick.
    for (const int row : {0, -1}) {
      SCOPED_TRACE(std::string(c.name) + ", row " + std::to_string(row));
      // Changes, events and alerts from the previous round would otherwise spill into this one.
      // The texts stay, since a run only reads them.
      machine = FakeRemedyMachine();
      sink = RecordingRemedySink();
      state = ScanState();
      FakeRemedyMachine::File facts;
      facts.size = 10;
      // This differs from the alert's md5, which Alert sets to "md5 of C:\f.exe". The case that
      // keeps the earlier copy therefore passes only if the entry is compared with the file as it
      // is now, not with the alert.
      facts.md5 = "md5 of file";
      facts.readable = c.readable;
      machine.Plant(file, facts);
      if (c.copyThere) {
        FakeRemedyMachine::File stored;
        stored.size = c.copySize;
        machine.Plant(copy, stored);
      }
      machine.addResults[file] = c.answer;
      if (c.earlier) machine.earlierCopies[file] = *c.earlier;
      Alert(file, "Trojan.F", row);

      const QuarantineAlertsSummary summary = Run();

      // A refused file still counts as attempted, because it was handed to the store.
      EXPECT_EQ(summary.attempted, 1);
      EXPECT_EQ(summary.added, c.outcome == kAdded ? 1 : 0);
      EXPECT_EQ(summary.alreadyInQuarantine, c.outcome == kKeptEarlier ? 1 : 0);
      // A run ends with the box, the status text and the end of work, so the box is third from
      // last.
      const std::string box = sink.events[sink.events.size() - 3];
      if (c.outcome != kNotKept) {
        EXPECT_TRUE(summary.notKept.empty());
        EXPECT_EQ(sink.unticked.size(), 0u);
        EXPECT_EQ(box, std::string("info Information|") + (c.outcome == kAdded ? "1" : "0") +
                           " alerts have been added to quarantine!" + kBoxEnd);
        continue;
      }
      ASSERT_EQ(summary.notKept.size(), 1u);
      EXPECT_EQ(summary.notKept[0].path, file);
      EXPECT_EQ(summary.notKept[0].row, row);
      EXPECT_EQ(summary.notKept[0].reason, c.reason);
      const std::string reason = NotKeptReasonText(texts, c.reason);
      EXPECT_EQ(sink.logLines[3], "T: " + reason + " " + file);
      EXPECT_EQ(box, "info Information|0 alerts have been added to quarantine!\r\r1 alerts could not be added to "
                     "quarantine and were unticked: " + reason + kBoxEnd);
      // Unticked before the box, so the fix question after it finds the row so.
      const std::string before = sink.events[sink.events.size() - 4];
      if (row == -1) {
        EXPECT_EQ(sink.unticked.size(), 0u);
      } else {
        EXPECT_EQ(before, "untick 0");
      }
    }
  }
}

// Two different answers, IndexNotSaved for a.exe and CannotCreateFolder for c.exe, come to the
// same reason and share one paragraph with the count 2. IndexUnreadable for b.exe gets a paragraph
// of its own with the count 1.
TEST_F(QuarantineAlertsMachineTest, CountBoxGivesEachReasonOnceWithItsCount) {
  for (const char* path : {"C:\\a.exe", "C:\\b.exe", "C:\\c.exe", "C:\\d.exe"}) machine.Plant(path);
  // d.exe has no entry here and is the one file added.
  machine.addResults = {{"C:\\a.exe", AddResult::IndexNotSaved},
                        {"C:\\b.exe", AddResult::IndexUnreadable},
                        {"C:\\c.exe", AddResult::CannotCreateFolder}};
  Alert("C:\\a.exe", "T.A", 0);
  Alert("C:\\b.exe", "T.B", 1);
  Alert("C:\\c.exe", "T.C", 2);
  Alert("C:\\d.exe", "T.D", 3);

  const QuarantineAlertsSummary summary = Run();

  EXPECT_EQ(summary.added, 1);
  EXPECT_EQ(sink.unticked, (std::map<int, bool>{{0, true}, {1, true}, {2, true}}));
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{
                            std::string("Information|1 alerts have been added to quarantine!") +
                            "\r\r2 alerts could not be added to quarantine and were unticked: The quarantine folder "
                            "or its index cannot be written!" +
                            "\r\r1 alerts could not be added to quarantine and were unticked: The quarantine index "
                            "cannot be read!" +
                            kBoxEnd}));
}

TEST_F(QuarantineAlertsMachineTest, AbortLeavesTheRestUncopiedButStillReportsWhatWasDone) {
  machine.Plant("C:\\one.exe");
  machine.Plant("C:\\two.exe");
  Alert("C:\\one.exe", "T.One", 0);
  Alert("C:\\two.exe", "T.Two", 1);
  // Waits for a recorded add instead of counting pumps, so the abort falls after the first copy
  // however often the engine pumps before it.
  sink.onPump = [&] {
    if (!machine.Changes("add ").empty()) state.abortRequested = true;
  };

  const QuarantineAlertsSummary summary = Run();

  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(machine.Changes("add "), (std::vector<std::string>{"add C:\\one.exe|T.One|md5 of C:\\one.exe"}));
  // two.exe is not even ended: the abort takes effect before the next file's programs are touched.
  EXPECT_EQ(machine.Changes("terminate "), (std::vector<std::string>{"terminate one.exe"}));
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{std::string("Information|1 alerts have been added to quarantine!") +
                                                  kBoxEnd}));
  EXPECT_EQ(sink.events.back(), "end fix on");
}

}  // namespace
}  // namespace norvane::testing
