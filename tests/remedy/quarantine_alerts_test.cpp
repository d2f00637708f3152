// Adding a scan's alerts to the quarantine, against planted files, a real store
// in a program folder of its own and helper processes running under threat
// names, under Wine.
#include "remedy/quarantine_alerts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/message_texts.h"
#include "planted_machine.h"
#include "quarantine/quarantine_coding.h"
#include "quarantine/quarantine_store.h"
#include "scan/file_tests.h"
#include "scan/scan_state.h"

namespace norvane {
namespace {

// Keeps what the engine reports, in order; rows are ticked unless listed.
class RecordingRemedySink : public RemedySink {
 public:
  void BeginWork() override { events.push_back("begin"); }
  void EndWork(bool fixAvailable) override { events.push_back(fixAvailable ? "end, fix on" : "end, fix off"); }
  void LogLine(const std::string& line) override { log.push_back(line); }
  void StatusText(const std::string& text) override { statuses.push_back(text); }
  bool IsRowTicked(int row) override { return unticked.count(row) == 0; }
  void SetRowText(int row, const std::string& text) override { rowTexts.push_back(std::to_string(row) + " " + text); }
  void ShowInformation(const std::string& text, const std::string& title) override {
    events.push_back("information: " + title + ": " + text);
  }
  void ShowError(const std::string& text, const std::string& title) override {
    events.push_back("error: " + title + ": " + text);
  }
  bool AskYesNo(const std::string& text, const std::string& title) override {
    events.push_back("question: " + title + ": " + text);
    return true;
  }
  void PumpMessages() override {
    if (onPump) onPump();
  }

  std::set<int> unticked;
  std::function<void()> onPump;
  std::vector<std::string> log, statuses, rowTexts, events;
};

std::string Box(int count) {
  return "information: Information: " + std::to_string(count) +
         " alerts have been added to quarantine!\r\rNote:\rTo Clean reported tasks please click on Fix Button";
}

class QuarantineAlertsTest : public ::testing::Test {
 protected:
  QuarantineAlertsTest() : planted_("nvqa"), program_(planted_.MakeFolder("program") + "\\") {
    texts_.AssignDefaults();
  }

  // Records an alert as the scan would; flag marks its kind (folder, file in a folder...).
  void Alert(const std::string& path, const std::string& name, int row, bool TFileList::*flag = nullptr) {
    TFileList alert;
    alert.Path = path;
    alert.VirusName = name;
    alert.Row = row;
    alert.Md5 = FileMd5Text(path);
    if (flag) alert.*flag = true;
    EXPECT_TRUE(state_.alerts.Record(alert)) << path;
  }

  QuarantineAlertsSummary Run(QuarantineStore& store) {
    QuarantineAlerts engine(state_, texts_, store, sink_);
    engine.timeText = [] { return std::string("12:00:00"); };
    return engine.Run();
  }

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

  EXPECT_EQ(summary.added, 4);
  EXPECT_EQ(summary.attempted, 4);
  EXPECT_EQ(summary.notKept, 0);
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
  EXPECT_EQ(sink_.statuses, (std::vector<std::string>{"Add in Quarantine Trojan.Plain", "Add in Quarantine Worm.Folder",
                                                      "Add in Quarantine Worm.Folder", "Add in Quarantine Trojan.Gone",
                                                      "Add in Quarantine Trojan.Plain", "Process finished."}));
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"begin", Box(4), "end, fix on"}));
  EXPECT_TRUE(sink_.rowTexts.empty());

  // An index entry and a coded copy of each, in the order taken; the files stay.
  EXPECT_EQ(OriginalPaths(store), (std::vector<std::string>{plain, inFolderA, inFolderB, copy}));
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
  EXPECT_FALSE(state_.abortRequested);
}

TEST_F(QuarantineAlertsTest, TheSamePathTwiceIsRefusedTheSecondTime) {
  const std::string plain = planted_.Plant("twice.exe");
  Alert(plain, "Trojan.Twice", 0);
  QuarantineStore store(program_, kDefaultQuarantinePassword);
  ASSERT_EQ(Run(store).added, 1);

  // A later run of the program, with an index it has not read yet.
  sink_ = RecordingRemedySink();
  QuarantineStore later(program_, kDefaultQuarantinePassword);
  const QuarantineAlertsSummary summary = Run(later);
  EXPECT_EQ(summary.added, 0);
  EXPECT_EQ(summary.alreadyInQuarantine, 1);
  EXPECT_EQ(summary.notKept, 0);
  EXPECT_EQ(sink_.log.at(3), "12:00:00: Cannot add file, it might be already in quarantine " + plain);
  EXPECT_EQ(sink_.events.at(1), Box(0));
  EXPECT_EQ(later.Entries().size(), 1u);
}

TEST_F(QuarantineAlertsTest, RunningThreatsAreEndedAndLockAlertsAreNotCopied) {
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
  EXPECT_EQ(summary.lockedSkipped, 1);
  EXPECT_EQ(OriginalPaths(store), std::vector<std::string>{plain});
  EXPECT_EQ(sink_.log.at(3), "12:00:00: File added " + plain);
  EXPECT_EQ(sink_.log.at(4), "12:00:00: Add in Quarantine Lock:Sys32.nvqalock");
  EXPECT_EQ(sink_.log.at(5), "12:00:00 Current process finished!");
  EXPECT_EQ(sink_.events.at(1), Box(1));
}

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
    if (++pumps == 2) state_.abortRequested = true;
  };

  QuarantineStore store(program_, kDefaultQuarantinePassword);
  const QuarantineAlertsSummary summary = Run(store);
  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(summary.added, 1);
  EXPECT_EQ(OriginalPaths(store), std::vector<std::string>{first});
  EXPECT_EQ(sink_.log.back(), "12:00:00 To Fix tasks click on Fix button!");
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"begin", Box(1), "end, fix on"}));
  EXPECT_EQ(sink_.statuses.back(), "Process finished.");
}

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
    if (refilled) return;
    refilled = true;
    state_.alerts.Clear();
    for (const std::string& path : others) Alert(path, "Trojan.Other", -1, &TFileList::InFolder);
  };

  QuarantineStore store(program_, kDefaultQuarantinePassword);
  const QuarantineAlertsSummary summary = Run(store);

  EXPECT_TRUE(refilled);
  EXPECT_EQ(summary.added, 3);
  EXPECT_EQ(OriginalPaths(store), own);
}

TEST_F(QuarantineAlertsTest, FilesThatCannotBeKeptAreCountedApart) {
  struct Case {
    const char* what;
    bool lockIndex;  // "Quarantine.info" held open by another program
    bool lockFile;   // the alerted file held open without read sharing
    bool indexUnreadable;
    const char* extraLine;
  };
  const Case cases[] = {
      {"an unreadable index", true, false, true,
       "12:00:00: Quarantine.info cannot be read; no file was added to the quarantine."},
      {"a file that cannot be read", false, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state_ = ScanState();
    sink_ = RecordingRemedySink();
    RemoveTree(program_);
    CreateDirectoryA(program_.c_str(), nullptr);
    WriteWholeFile(program_ + "Quarantine.info", "");
    const std::string path = planted_.Plant(std::string("kept\\") + (c.lockIndex ? "index" : "file") + ".exe");
    Alert(path, "Trojan.Kept", 0);

    const std::string held = c.lockIndex ? program_ + "Quarantine.info" : path;
    HANDLE handle = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    QuarantineStore store(program_, kDefaultQuarantinePassword);
    const QuarantineAlertsSummary summary = Run(store);
    CloseHandle(handle);

    EXPECT_EQ(summary.added, 0);
    EXPECT_EQ(summary.notKept, 1);
    EXPECT_EQ(summary.indexUnreadable, c.indexUnreadable);
    EXPECT_EQ(sink_.log.at(3), "12:00:00: Cannot add file, it might be already in quarantine " + path);
    EXPECT_EQ(sink_.log.at(4), c.extraLine ? c.extraLine : "12:00:00 Current process finished!");
    EXPECT_EQ(sink_.events.at(1), Box(0));
    EXPECT_EQ(ReadWholeFile(program_ + "Quarantine.info"), "");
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
