// Adding a scan's alerts to the quarantine, against planted files, a real store
// in a program folder of its own and helper processes running under threat
// names, under Wine.
#include "remedy/quarantine_alerts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "planted_machine.h"
#include "quarantine/quarantine_coding.h"
#include "quarantine/quarantine_store.h"
#include "remedy/live_remedy_machine.h"
#include "scan/file_tests.h"
#include "scan/scan_state.h"

namespace norvane {
namespace {

// Keeps what the engine reports, in order; rows are ticked unless listed.
class RecordingRemedySink : public RemedySink {
 public:
  void BeginWork() override { events.push_back("begin"); }
  // The text shows whether the fix button may be used afterwards, so comparing events checks that
  // as well.
  void EndWork(bool fixAvailable) override { events.push_back(fixAvailable ? "end, fix on" : "end, fix off"); }
  // Log lines, status texts and row texts go to lists of their own. The events list therefore
  // holds only the begin, the unticks, the boxes and the end, and says nothing about where a log
  // line fell between them.
  void LogLine(const std::string& line) override { log.push_back(line); }
  void StatusText(const std::string& text) override { statuses.push_back(text); }
  bool IsRowTicked(int row) override { return unticked.count(row) == 0; }
  void SetRowText(int row, const std::string& text) override { rowTexts.push_back(std::to_string(row) + " " + text); }
  // Only notes the call. The row is not put into the unticked set, so IsRowTicked still answers
  // yes for it afterwards.
  void UntickRow(int row) override { events.push_back("untick " + std::to_string(row)); }
  void ShowInformation(const std::string& text, const std::string& title) override {
    events.push_back("information: " + title + ": " + text);
  }
  void ShowError(const std::string& text, const std::string& title) override {
    events.push_back("error: " + title + ": " + text);
  }
  // Answers yes to whatever is asked, after noting the question.
  bool AskYesNo(const std::string& text, const std::string& title) override {
    events.push_back("question: " + title + ": " + text);
    return true;
  }
  // The hook through which a test acts in the middle of a run, as window code could while messages
  // are handled.
  void PumpMessages() override {
    if (onPump) onPump();
  }

  std::set<int> unticked;
  std::function<void()> onPump;
  std::vector<std::string> log, statuses, rowTexts, events;
};

// The real machine with a fixed time, so the log lines can be compared whole.
class FixedTimeMachine : public LiveRemedyMachine {
 public:
  // The machine works on the store the test passes in, so the test can look at that store's
  // entries once the run is over.
  explicit FixedTimeMachine(QuarantineStore& store) : LiveRemedyMachine("", &store) {}
  std::string TimeText() override { return "12:00:00"; }
};

// The box as ShowInformation notes it: kind, title, then text. It fits only runs in which no file
// was refused; the test of the obstacles puts together its own text with the reason.
std::string Box(int count) {
  return "information: Information: " + std::to_string(count) +
         " alerts have been added to quarantine!\r\rNote:\rTo Clean reported tasks please click on Fix Button";
}

// Each test plants real files, records alerts for them and runs the engine on a real store in
// program_. The results are read back from the summary, the sink and the store's entries.
class QuarantineAlertsTest : public ::testing::Test {
 protected:
  // program_ is built from planted_, so planted_ has to stay declared before it. The trailing
  // backslash lets the tests append names such as "Quarantine.info" directly.
  QuarantineAlertsTest() : planted_("nvqa"), program_(planted_.MakeFolder("program") + "\\") {
    texts_.AssignDefaults();
  }

  // Records an alert as the scan would; flag marks its kind (folder, file in a folder...).
  void Alert(const std::string& path, const std::string& name, int row, bool TFileList::*flag = nullptr) {
    TFileList alert;
    alert.Path = path;
    alert.VirusName = name;
    alert.Row = row;
    // Taken from the file as it is at this moment, so the file has to be planted, and not yet held
    // open by the test, when its alert is recorded.
    alert.Md5 = FileMd5Text(path);
    // flag is a pointer to one of the bool members of TFileList. Without one the alert is an
    // ordinary file with a row.
    if (flag) alert.*flag = true;
    EXPECT_TRUE(state_.alerts.Record(alert)) << path;
  }

  // The machine lives for one call, while state_ and sink_ carry over to the next. A test that
  // runs twice has to replace the sink itself if it wants to read the second run alone.
  QuarantineAlertsSummary Run(QuarantineStore& store) {
    FixedTimeMachine machine(store);
    return QuarantineAlerts(state_, texts_, machine, sink_).Run();
  }

  // Keeps the order of the index, so comparing the result also checks the order in which the files
  // were taken.
  std::vector<std::string> OriginalPaths(const QuarantineStore& store) const {
    std::vector<std::string> paths;
    for (const TQFileList& entry : store.Entries()) paths.push_back(entry.OriginalPath);
    return paths;
  }

  PlantedMachine planted_;
  std::string program_;
  MessageTexts texts_;
  ScanState state_;
  RecordingRemedySink sink_;
};

TEST_F(QuarantineAlertsTest, CopiesTheFilesToBeCleanedAndReportsEachStep) {
  const std::string plain = planted_.Plant("plain.exe", "a plain threat of 29 bytes...");
  const std::string spared = planted_.Plant("spared.exe");
  const std::string inFolderA = planted_.Plant("infected\\a.txt", "first");
  const std::string inFolderB = planted_.Plant("infected\\sub\\b.txt", "second, one level down");
  const std::string gone = planted_.Root() + "gone.exe";
  const std::string copy = planted_.Plant("elsewhere\\copy.exe");
  // Attributes that would stop a careless copy.
  SetFileAttributesA(plain.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

  // Only ordinary files and the folder have rows, 0 to 3. The folder's files, its subfolder and
  // the copy found by the full scan have -1, so the user's ticks do not reach them.
  Alert(plain, "Trojan.Plain", 0);
  Alert(spared, "Trojan.Spared", 1);
  Alert(planted_.Root() + "infected", "Worm.Folder", 2, &TFileList::IsFolder);
  Alert(inFolderA, "Worm.Folder", -1, &TFileList::InFolder);
  Alert(planted_.Root() + "infected\\sub", "Worm.Folder", -1, &TFileList::IsSubfolder);
  Alert(inFolderB, "Worm.Folder", -1, &TFileList::InFolder);
  Alert(gone, "Trojan.Gone", 3);
  Alert(copy, "Trojan.Plain", -1, &TFileList::FromFullScan);
  // The user spared one file row and the folder's row: the folder's files go all the same.
  sink_.unticked = {1, 2};
  state_.abortRequested = true;  // left over from an earlier aborted run

  QuarantineStore store(program_, kDefaultQuarantinePassword);
  const QuarantineAlertsSummary summary = Run(store);

  // The four are plain.exe, a.txt, b.txt and copy.exe. gone.exe is announced in the log but not
  // attempted, and the two folder alerts are not copied as such.
  EXPECT_EQ(summary.added, 4);
  EXPECT_EQ(summary.attempted, 4);
  EXPECT_TRUE(summary.notKept.empty());
  EXPECT_FALSE(summary.aborted);
  EXPECT_EQ(sink_.log, (std::vector<std::string>{
                           "",
                           "12:00:00: Adding alerts to Quarantine, please wait...",
                           "12:00:00: Add in Quarantine Trojan.Plain",
                           "12:00:00: File added " + plain,
                           "12:00:00: Add in Quarantine Worm.Folder",
                           "12:00:00: File added " + inFolderA,
                           "12:00:00: Add in Quarantine Worm.Folder",
                           "12:00:00: File added " + inFolderB,
                           "12:00:00: Add in Quarantine Trojan.Gone",
                           "12:00:00: Add in Quarantine Trojan.Plain",
                           "12:00:00: File added " + copy,
                           "12:00:00 Current process finished!",
                           "12:00:00 To Fix tasks click on Fix button!",
                       }));
  // One status text for each file announced, without the time and without its result, then the
  // closing one. gone.exe has its text as well.
  EXPECT_EQ(sink_.statuses, (std::vector<std::string>{"Add in Quarantine Trojan.Plain", "Add in Quarantine Worm.Folder",
                                                      "Add in Quarantine Worm.Folder", "Add in Quarantine Trojan.Gone",
                                                      "Add in Quarantine Trojan.Plain", "Process finished."}));
  // The box follows "begin" directly, since no file was refused and no row had to be unticked.
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"begin", Box(4), "end, fix on"}));
  EXPECT_TRUE(sink_.rowTexts.empty());

  // An index entry and a coded copy of each, in the order taken; the files stay.
  EXPECT_EQ(OriginalPaths(store), (std::vector<std::string>{plain, inFolderA, inFolderB, copy}));
  // Coding changes the bytes but not the length, so the size of a stored copy can be compared with
  // that of its file. The md5 in the entry is that of the file as it was, not of the coded copy.
  for (const TQFileList& entry : store.Entries()) {
    SCOPED_TRACE(entry.OriginalPath);
    const std::string original = ReadWholeFile(entry.OriginalPath);
    const std::string coded = ReadWholeFile(entry.StoredPath);
    EXPECT_EQ(coded.size(), original.size());
    EXPECT_NE(coded, original);
    EXPECT_EQ(entry.Md5, FileMd5Text(entry.OriginalPath));
  }
  EXPECT_TRUE(FilePresent(spared));
  EXPECT_FALSE(store.IsInQuarantine(spared));
  // The leftover abort request was cleared by the run, not merely ignored.
  EXPECT_FALSE(state_.abortRequested);
}

// The second run finds an entry whose copy still matches the unchanged file. The file therefore
// counts as already in quarantine, not as unkept, and its row stays ticked.
TEST_F(QuarantineAlertsTest, TheSamePathTwiceIsRefusedTheSecondTime) {
  const std::string plain = planted_.Plant("twice.exe");
  Alert(plain, "Trojan.Twice", 0);
  QuarantineStore store(program_, kDefaultQuarantinePassword);
  // Stops the test if the first copy failed, because the second run would then have nothing to
  // collide with.
  ASSERT_EQ(Run(store).added, 1);

  // A later run of the program, with an index it has not read yet.
  sink_ = RecordingRemedySink();
  // A second store on the same folder has only the saved index to go by, so the refusal shows that
  // the first run wrote its entry to disk.
  QuarantineStore later(program_, kDefaultQuarantinePassword);
  const QuarantineAlertsSummary summary = Run(later);
  EXPECT_EQ(summary.added, 0);
  EXPECT_EQ(summary.alreadyInQuarantine, 1);
  EXPECT_TRUE(summary.notKept.empty());
  // Index 3 is the result line: before it come the empty line, the heading and the announcement of
  // the file.
  EXPECT_EQ(sink_.log.at(3), "12:00:00: Cannot add file, it might be already in quarantine " + plain);
  // Directly after "begin" comes a box with the count 0 and no paragraph with a reason; an untick
  // would have stood between them.
  EXPECT_EQ(sink_.events.at(1), Box(0));
  EXPECT_EQ(later.Entries().size(), 1u);
}

TEST_F(QuarantineAlertsTest, RunningThreatsAreEndedAndLockAlertsAreNotCopied) {
  // Both programs run from the very files the alerts name, so copying the first means dealing with
  // a program that is in use.
  const DWORD plainPid = planted_.StartProgram("run\\nvqarun.exe");
  const DWORD lockPid = planted_.StartProgram("run\\nvqalock.exe");
  const std::string plain = planted_.Root() + "run\\nvqarun.exe";
  const std::string locked = planted_.Root() + "run\\nvqalock.exe";
  Alert(plain, "Trojan.Run", 0);
  Alert(locked, "Lock:Sys32.nvqalock", 1);

  QuarantineStore store(program_, kDefaultQuarantinePassword);
  const QuarantineAlertsSummary summary = Run(store);

  EXPECT_TRUE(planted_.HasEnded(plainPid));
  EXPECT_TRUE(planted_.HasEnded(lockPid));
  EXPECT_EQ(summary.added, 1);
  // The locked file is listed here instead of under notKept, since leaving it out is intended and
  // not a failure.
  EXPECT_EQ(summary.lockedNotCopied, std::vector<std::string>{locked});
  EXPECT_EQ(OriginalPaths(store), std::vector<std::string>{plain});
  EXPECT_EQ(sink_.log.at(3), "12:00:00: File added " + plain);
  // The announcement at index 4 is followed at once by the closing line at index 5: a Lock: alert
  // gets no result line.
  EXPECT_EQ(sink_.log.at(4), "12:00:00: Add in Quarantine Lock:Sys32.nvqalock");
  EXPECT_EQ(sink_.log.at(5), "12:00:00 Current process finished!");
  EXPECT_EQ(sink_.events.at(1), Box(1));
}

// With both rows unticked no file is announced, yet the heading, the closing lines and the box
// with 0 appear, and the fix is made available all the same.
TEST_F(QuarantineAlertsTest, NothingTickedStillEndsWithTheBox) {
  Alert(planted_.Plant("one.exe"), "Trojan.One", 0);
  Alert(planted_.Plant("two.exe"), "Trojan.Two", 1);
  sink_.unticked = {0, 1};

  QuarantineStore store(program_, kDefaultQuarantinePassword);
  EXPECT_EQ(Run(store).added, 0);
  EXPECT_EQ(sink_.log, (std::vector<std::string>{"", "12:00:00: Adding alerts to Quarantine, please wait...",
                                                 "12:00:00 Current process finished!",
                                                 "12:00:00 To Fix tasks click on Fix button!"}));
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"begin", Box(0), "end, fix on"}));
  EXPECT_EQ(sink_.statuses, std::vector<std::string>{"Process finished."});
  EXPECT_TRUE(store.Entries().empty());
}

TEST_F(QuarantineAlertsTest, AbortStopsTheLoopAndTheBoxStillFollows) {
  const std::string first = planted_.Plant("first.exe");
  Alert(first, "Trojan.First", 0);
  Alert(planted_.Plant("second.exe"), "Trojan.Second", 1);
  Alert(planted_.Plant("third.exe"), "Trojan.Third", 2);
  // Abort is pressed once the first file is in.
  int pumps = 0;
  sink_.onPump = [&] {
    // The second pump is the first one after first.exe has been copied. The test depends on that
    // rhythm: if the engine pumped once more before the copy, the abort would come too early and
    // added would be 0.
    if (++pumps == 2) state_.abortRequested = true;
  };

  QuarantineStore store(program_, kDefaultQuarantinePassword);
  const QuarantineAlertsSummary summary = Run(store);
  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(summary.added, 1);
  // The index holds the one file copied before the abort; what was already done is not undone.
  EXPECT_EQ(OriginalPaths(store), std::vector<std::string>{first});
  EXPECT_EQ(sink_.log.back(), "12:00:00 To Fix tasks click on Fix button!");
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"begin", Box(1), "end, fix on"}));
  EXPECT_EQ(sink_.statuses.back(), "Process finished.");
}

// The run must work on its own copy of the alerts. The list is replaced by one of equal length, so
// a loop still reading the shared list would find valid entries and quietly copy the wrong files.
TEST_F(QuarantineAlertsTest, AListRefilledWhileMessagesArePumpedLeavesTheRunOnItsOwnAlerts) {
  const std::vector<std::string> own = {planted_.Plant("own\\a.exe"), planted_.Plant("own\\b.exe"),
                                        planted_.Plant("own\\c.exe")};
  const std::vector<std::string> others = {planted_.Plant("other\\a.exe"), planted_.Plant("other\\b.exe"),
                                           planted_.Plant("other\\c.exe")};
  for (std::size_t i = 0; i < own.size(); ++i) Alert(own[i], "Trojan.Own", static_cast<int>(i));
  // Window code run by the first pump starts the program-wide list over, as a
  // scan would, with as many alerts on other files.
  bool refilled = false;
  sink_.onPump = [&] {
    // The engine pumps more than once. Without this guard the list would be cleared and filled
    // again at each pump.
    if (refilled) return;
    refilled = true;
    state_.alerts.Clear();
    // Row -1 keeps the ticks out of it: if these alerts were reached, nothing in the sink would
    // hold them back.
    for (const std::string& path : others) Alert(path, "Trojan.Other", -1, &TFileList::InFolder);
  };

  QuarantineStore store(program_, kDefaultQuarantinePassword);
  const QuarantineAlertsSummary summary = Run(store);

  // Shows that a pump really took place; without one the checks below would pass without testing
  // anything.
  EXPECT_TRUE(refilled);
  EXPECT_EQ(summary.added, 3);
  EXPECT_EQ(OriginalPaths(store), own);
}

// Each case puts one obstacle in the way of three files: kept.exe with row 0, file.exe with row 1
// and inner.dll without a row. Index and folder obstacles stop all three, a held file stops only
// file.exe, and an unusable earlier copy stops file.exe and inner.dll.
TEST_F(QuarantineAlertsTest, FilesThatCannotBeKeptAreUntickedWithTheirReason) {
  enum Obstacle { kIndexHeld, kIndexReadOnly, kQuarantineIsAFile, kFileHeld, kEarlierCopyGone, kEarlierCopyDiffers };
  struct Case {
    const char* what;
    Obstacle obstacle;
    NotKeptReason reason;
    const char* reasonText;
  };
  const Case cases[] = {
      {"an index another program holds", kIndexHeld, NotKeptReason::IndexUnreadable,
       "The quarantine index cannot be read!"},
      {"an index that can be read but not replaced", kIndexReadOnly, NotKeptReason::QuarantineNotWritable,
       "The quarantine folder or its index cannot be written!"},
      {"a quarantine folder that cannot be made", kQuarantineIsAFile, NotKeptReason::QuarantineNotWritable,
       "The quarantine folder or its index cannot be written!"},
      {"a file that cannot be read", kFileHeld, NotKeptReason::FileUnreadable, "The file cannot be read!"},
      {"an entry whose copy is gone", kEarlierCopyGone, NotKeptReason::EarlierCopyUnusable,
       "The earlier copy in quarantine is missing or differs from the file!"},
      {"an entry whose copy is of the file before it changed", kEarlierCopyDiffers, NotKeptReason::EarlierCopyUnusable,
       "The earlier copy in quarantine is missing or differs from the file!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state_ = ScanState();
    sink_ = RecordingRemedySink();
    // Clears away the index, the copies or the file named "Quarantine" that the previous case
    // left, so each case starts from an empty program folder.
    RemoveTree(program_);
    CreateDirectoryA(program_.c_str(), nullptr);
    // All three are planted afresh in each case, because a case may change their contents.
    const std::string kept = planted_.Plant("kept\\kept.exe", "kept in any case");
    const std::string path = planted_.Plant("kept\\file.exe", "the file as the scan found it");
    const std::string inFolder = planted_.Plant("kept\\inner.dll", "a file of an infected folder");
    if (c.obstacle == kEarlierCopyGone || c.obstacle == kEarlierCopyDiffers) {
      // An earlier run kept both files; then one copy went, or the file changed.
      QuarantineStore earlier(program_, kDefaultQuarantinePassword);
      // kept.exe is left out, so it has no entry and can still be added in the run under test.
      for (const std::string& file : {path, inFolder}) {
        ASSERT_EQ(earlier.AddToQuarantine(file, "Trojan.Earlier", FileMd5Text(file)), AddResult::Added);
      }
      for (const TQFileList& entry : earlier.Entries()) {
        // Only the stored copy is deleted. The entry stays in the index and now leads to nothing.
        if (c.obstacle == kEarlierCopyGone) ASSERT_TRUE(DeleteFileA(entry.StoredPath.c_str()));
      }
      // The new texts are longer than the old ones, so size and md5 both differ from what was
      // kept. The change comes before the alerts are recorded, so the alerts carry the md5 of the
      // new contents.
      if (c.obstacle == kEarlierCopyDiffers) {
        planted_.Plant("kept\\file.exe", "the file changed after it was kept");
        planted_.Plant("kept\\inner.dll", "the inner file changed after it was kept");
      }
    } else {
      // The two index obstacles open this file with OPEN_EXISTING, so it has to be there. Empty,
      // it stands for an index without entries.
      WriteWholeFile(program_ + "Quarantine.info", "");
    }
    if (c.obstacle == kQuarantineIsAFile) WriteWholeFile(program_ + "Quarantine", "not a folder");
    // Recorded before any handle is opened: Alert reads the file for its md5, which would fail on
    // file.exe once it is held without sharing.
    Alert(kept, "Trojan.Kept", 0);
    Alert(path, "Trojan.File", 1);
    Alert(inFolder, "Worm.Folder", -1, &TFileList::InFolder);

    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.obstacle == kIndexHeld || c.obstacle == kIndexReadOnly) {
      // Sharing reads only: the index can be loaded, not replaced.
      const DWORD share = c.obstacle == kIndexReadOnly ? FILE_SHARE_READ : 0;
      held = CreateFileA((program_ + "Quarantine.info").c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    } else if (c.obstacle == kFileHeld) {
      held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    const bool holds = c.obstacle == kIndexHeld || c.obstacle == kIndexReadOnly || c.obstacle == kFileHeld;
    // A failed open would leave the case without its obstacle, so the handle has to be valid
    // exactly in the three cases that need one.
    ASSERT_EQ(held != INVALID_HANDLE_VALUE, holds);
    QuarantineStore store(program_, kDefaultQuarantinePassword);
    const QuarantineAlertsSummary summary = Run(store);
    // Released before the next case, whose RemoveTree could not delete a file still held open, and
    // before the index is read back at the end of this one.
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

    // The file that cannot be read stops only itself; every other obstacle stops all three.
    const bool onlyTheFile = c.obstacle == kFileHeld || c.obstacle == kEarlierCopyGone ||
                             c.obstacle == kEarlierCopyDiffers;
    std::vector<std::string> notKept;
    for (const NotKeptFile& file : summary.notKept) {
      EXPECT_EQ(file.reason, c.reason) << file.path;
      notKept.push_back(file.path + " row " + std::to_string(file.row));
    }
    // Built in the order of the alerts: kept.exe, if stopped, goes in front of file.exe, and
    // inner.dll comes after it in all cases but the held file.
    std::vector<std::string> expectedNotKept = {path + " row 1"};
    if (c.obstacle != kFileHeld) expectedNotKept.push_back(inFolder + " row -1");
    if (!onlyTheFile) expectedNotKept.insert(expectedNotKept.begin(), kept + " row 0");
    EXPECT_EQ(notKept, expectedNotKept);
    // With file.exe held, kept.exe and inner.dll are added, which makes 2. With an unusable
    // earlier copy only kept.exe is, which makes 1. The other obstacles leave 0.
    const int keptNow = onlyTheFile ? (c.obstacle == kFileHeld ? 2 : 1) : 0;
    EXPECT_EQ(summary.added, keptNow);

    // The log names the real reason for each file; the rows go unticked before
    // the box, which says how many and why.
    for (const std::string& file : {kept, path, inFolder}) {
      const bool logged = std::count(sink_.log.begin(), sink_.log.end(),
                                     std::string("12:00:00: ") + c.reasonText + " " + file) == 1;
      // rfind with position 0 tests whether the line starts with the path; the added " row" makes
      // sure the whole path has matched.
      const bool expected = std::any_of(expectedNotKept.begin(), expectedNotKept.end(),
                                        [&](const std::string& line) { return line.rfind(file + " row", 0) == 0; });
      EXPECT_EQ(logged, expected) << file;
    }
    // That wording belongs to a file whose earlier copy still keeps it, which is true of none of
    // these.
    EXPECT_EQ(std::count_if(sink_.log.begin(), sink_.log.end(),
                            [](const std::string& line) { return line.find("Cannot add file") != std::string::npos; }),
              0);
    // inner.dll has no row and so no untick, but the box counts it. An index that is held gives
    // "untick 0", "untick 1" and a box with 0 added and 3 refused; a held file.exe gives "untick
    // 1" and a box with 2 added and 1 refused.
    std::vector<std::string> expectedEvents = {"begin"};
    if (!onlyTheFile) expectedEvents.push_back("untick 0");
    expectedEvents.push_back("untick 1");
    expectedEvents.push_back("information: Information: " + std::to_string(keptNow) +
                             " alerts have been added to quarantine!\r\r" + std::to_string(expectedNotKept.size()) +
                             " alerts could not be added to quarantine and were unticked: " + c.reasonText +
                             "\r\rNote:\rTo Clean reported tasks please click on Fix Button");
    expectedEvents.push_back("end, fix on");
    EXPECT_EQ(sink_.events, expectedEvents);
    // An index that could not be read must not be replaced by a new one, which would lose whatever
    // entries it held. Here it is still the empty file written above.
    if (c.obstacle == kIndexHeld) EXPECT_EQ(ReadWholeFile(program_ + "Quarantine.info"), "");
  }
}

TEST(AskAddToQuarantine, AsksTheQuestionTitledQuestion) {
  MessageTexts texts;
  texts.AssignDefaults();
  RecordingRemedySink sink;
  EXPECT_TRUE(AskAddToQuarantine(texts, sink));
  EXPECT_EQ(sink.events,
            std::vector<std::string>{"question: Question: Do you want to add selected alerts in Quarantine?"});
}

}  // namespace
}  // namespace norvane
