// The full scan's decisions against a machine made of tables: which files are
// copies of which alerts, what is hashed, what is walked, how the walk stops and
// how often it reports. Runs natively and under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "base/path_text.h"
#include "ignore/ignore_lists.h"
#include "scan/full_scan.h"

namespace norvane {
namespace {

// The clock text never changes, so a test can compare whole log lines, which begin with this time
// and a colon.
const char kTime[] = "12:00:00";

// What the machine answers for one path. The size is given out as stored, negative values
// included, so a case can play a file whose size does not fit 32 bits.
struct TableFile {
  std::int32_t size = 0;
  std::string md5;  // empty: the file cannot be read
};

// Folders (keyed by their lower-case path with a trailing backslash) holding
// entries; files with their size and MD5 text. Remembers what was asked.
class TableMachine : public FullScanMachine {
 public:
  // Fills both tables. The folder's listing keeps the name as written and in the order of the
  // calls, while the lookup keys are lower-case so that any spelling finds the file. The chain
  // comes first so that every parent up to the drive root lists the folder.
  void AddFile(const std::string& path, std::int32_t size, const std::string& md5) {
    const std::string folder = FolderOf(path);
    AddFolderChain(folder);
    folders[ToLowerAscii(folder)].push_back({FileNameOf(path), false, false, size});
    files[ToLowerAscii(path)] = {size, md5};
  }
  // A folder entry in its parent; linked folders are listed but flagged.
  void AddFolder(const std::string& folder, bool isLink = false) {
    // Does nothing for a folder already in the table, so calling this after AddFile with isLink
    // set only flips the flag on the entry that AddFile made.
    AddFolderChain(folder);
    if (isLink) {
      for (FullScanEntry& entry : folders[ToLowerAscii(Parent(folder))]) {
        // Entry names carry no trailing backslash but folder does, so one is added before
        // comparing. For "C:\junction\" the parent is "C:\", and the rest from position 3 is
        // "junction\".
        if (EqualsIgnoringCase(entry.name + "\\", folder.substr(Parent(folder).size()))) entry.isLink = true;
      }
    }
  }
  // Only the file's size and MD5 go; its entry stays in the folder's listing. Later size queries
  // give -1 and hashing gives nothing.
  void RemoveFile(const std::string& path) { files.erase(ToLowerAscii(path)); }

  std::vector<std::string> FixedDrives() override { return {"C:\\"}; }
  bool ListFolder(const std::string& folder, std::vector<FullScanEntry>& entries) override {
    // Noted before the lookup, so a folder that cannot be listed shows up in the record as well.
    listed.push_back(folder);
    const auto found = folders.find(ToLowerAscii(folder));
    if (found == folders.end()) return false;
    // The folder's own stamp travels on its "." entry, so a scan learns it only by listing the
    // folder. The entry for ".." is given no stamp.
    entries.push_back({".", true, false, 0, StampOf(folder)});
    entries.push_back({"..", true, false, 0});
    entries.insert(entries.end(), found->second.begin(), found->second.end());
    return true;
  }
  // The first part is the same for every folder, so only the index tells two folders apart. Each
  // query is recorded because a test checks which folders were asked about.
  std::optional<FolderIdentity> IdentityOf(const std::string& folder) override {
    identityQueries.push_back(folder);
    return FolderIdentity{7, IndexOf(folder)};
  }
  // One folder reached by two paths shows the same times; so may two folders.
  std::uint64_t StampOf(const std::string& folder) {
    // A stamp set by a test wins; otherwise the index serves as the stamp. Two paths given the
    // same identity therefore show the same times too, while two paths given only the same stamp
    // keep different identities.
    const auto stamp = stamps.find(ToLowerAscii(folder));
    return stamp != stamps.end() ? stamp->second : IndexOf(folder);
  }
  std::uint64_t IndexOf(const std::string& folder) {
    // Without a set identity the hash of the lower-case path is used, so one folder gets one index
    // however it is spelled.
    const auto same = identities.find(ToLowerAscii(folder));
    return same != identities.end() ? same->second : std::hash<std::string>()(ToLowerAscii(folder));
  }
  // Answers -1 for a file that is not in the table. Each call is recorded, which lets tests count
  // how often alert sizes are read.
  std::int32_t SizeBySearch(const std::string& path) override {
    sizeQueries.push_back(path);
    const auto found = files.find(ToLowerAscii(path));
    return found == files.end() ? -1 : found->second.size;
  }
  std::optional<std::string> FileMd5Text(const std::string& path) override {
    hashed.push_back(path);
    const auto found = files.find(ToLowerAscii(path));
    // A file that is gone and one that is present but unreadable give the same answer; the attempt
    // is in the hashed record either way.
    if (found == files.end() || found->second.md5.empty()) return std::nullopt;
    return found->second.md5;
  }
  std::string TimeText() override { return kTime; }
  // Every reading moves the clock on first and then returns it, so time passes only when the scan
  // looks at it. With msPerTick at 0 the clock stands still; at 1000 each reading is a second
  // after the last.
  std::uint64_t NowMilliseconds() override { return clockMs += msPerTick; }

  std::map<std::string, std::vector<FullScanEntry>> folders;
  std::map<std::string, TableFile> files;
  std::map<std::string, std::uint64_t> identities;  // folders that are one folder
  std::map<std::string, std::uint64_t> stamps;      // folders whose "." times are alike
  std::vector<std::string> listed, sizeQueries, hashed, identityQueries;
  std::uint64_t clockMs = 0;
  std::uint64_t msPerTick = 0;

 private:
  static std::string Parent(const std::string& folder) {
    // The trailing backslash must go first, or the folder itself would come back: "C:\a\b\"
    // becomes "C:\a\b", whose folder is "C:\a\".
    return FolderOf(folder.substr(0, folder.size() - 1));
  }
  // Makes the folder and its missing parents, each listed once in the one above. A folder already
  // present ends the recursion, which keeps its entry from being added twice.
  void AddFolderChain(const std::string& folder) {
    const std::string key = ToLowerAscii(folder);
    if (folders.count(key)) return;
    // The lookup alone creates an empty listing, so a folder with nothing in it can still be
    // listed.
    folders[key];
    if (folder.size() <= 3) return;  // a drive root
    const std::string parent = Parent(folder);
    AddFolderChain(parent);
    folders[ToLowerAscii(parent)].push_back({FileNameOf(folder.substr(0, folder.size() - 1)), true, false, 0});
  }
};

// Keeps everything the scan reports, in order, for the tests to compare afterwards.
class RecordingFullScanSink : public FullScanSink {
 public:
  void BeginFullScan() override { ++begins; }
  void LogLine(const std::string& line) override { log.push_back(line); }
  void StatusText(const std::string& text) override { statuses.push_back(text); }
  void CopyFound(const TFileList& alert) override { copies.push_back(alert.Path); }
  void PumpMessages() override {
    ++pumps;
    // The hook runs inside the scan, between entries, so a test can ask for an abort or change the
    // machine in the middle of a walk.
    if (onPump) onPump();
  }
  void EndOfFullScan(const FullScanSummary& summary) override {
    ended = summary;
    ++ends;
  }

  int begins = 0, ends = 0, pumps = 0;
  std::vector<std::string> log, statuses, copies;
  FullScanSummary ended;
  std::function<void()> onPump;
};

// An alert as the quick scans would leave it, with a row of 0. Copies recorded by the full scan
// are expected to have row -1, so the two can be told apart.
TFileList Alert(const std::string& path, const std::string& name, const std::string& md5) {
  TFileList alert;
  alert.Path = path;
  alert.VirusName = name;
  alert.Md5 = md5;
  alert.Row = 0;
  return alert;
}

bool Logged(const std::vector<std::string>& log, const std::string& line) {
  // The whole line has to match, time included; a part of it does not count.
  return std::find(log.begin(), log.end(), line) != log.end();
}

class FullScanTest : public ::testing::Test {
 protected:
  FullScanTest() { texts.AssignDefaults(); }

  // Each call makes a new FullScan over the fixture's own state, machine and sink, so alerts,
  // counters and records carry over between calls. A default root that the machine does not hold
  // simply fails to list.
  FullScanSummary Run(std::vector<std::string> roots = {"C:\\", "D:\\"}) {
    FullScan scan(state, texts, machine, sink);
    FullScanOptions options;
    options.driveRoots = std::move(roots);
    options.ignoredFiles = &ignored;
    return scan.Run(options);
  }

  MessageTexts texts;
  ScanState state;
  TableMachine machine;
  RecordingFullScanSink sink;
  std::vector<TFileIgnoreList> ignored;
};

// One alerted file of 100 bytes and one other file on drive D: what the other
// file is decides whether it is a copy.
TEST_F(FullScanTest, ComparesEachFileBySizeThenMd5) {
  const std::string alertPath = "C:\\Bad\\evil.exe";
  const std::string other = "D:\\Games\\setup.exe";
  // Each row gives the sizes and MD5 to set up, then whether the other file must become a copy and
  // whether it may be hashed at all. Hashing is expected only when the sizes agree and are above
  // zero.
  struct Case {
    const char* what;
    std::int32_t alertSize;  // -1: the alerted file is gone
    std::int32_t otherSize;
    std::string otherMd5;  // empty: unreadable
    std::string otherPath;
    bool copy;
    bool hashed;
  };
  const Case cases[] = {
      {"a copy under another name", 100, 100, "m1", other, true, true},
      {"same size, other MD5", 100, 100, "m2", other, false, true},
      {"other size", 100, 101, "m1", other, false, false},
      {"empty files never count", 0, 0, "m1", other, false, false},
      {"the alerted file is gone", -1, 100, "m1", other, false, false},
      {"a size over 2 GiB reads negative", -5, -5, "m1", other, false, false},
      {"the alert itself, in other case", 100, 100, "m1", "c:\\BAD\\EVIL.EXE", false, false},
      {"same size, unreadable", 100, 100, "", other, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // State, machine and sink are all replaced, since alerts or hashed paths left from the row
    // before would upset the exact comparisons below.
    state = ScanState{};
    state.alerts.Record(Alert(alertPath, "Trojan.X", "m1"));
    // The alert recorded above counts as one found file, so a copy must bring the counter to 2.
    state.foundCount = 1;
    machine = TableMachine{};
    sink = RecordingFullScanSink{};
    // Every size but -1 adds the file. The row with -5 needs a file that exists and reports a
    // negative size, which is not the same as a missing one.
    if (c.alertSize >= 0 || c.alertSize < -1) machine.AddFile(alertPath, c.alertSize, "m1");
    // In the row where both paths name the same file, only the alerted file is on the machine, and
    // it must not be hashed or reported as its own copy.
    if (!EqualsIgnoringCase(c.otherPath, alertPath)) machine.AddFile(c.otherPath, c.otherSize, c.otherMd5);

    const FullScanSummary summary = Run();

    EXPECT_EQ(state.alerts.Size(), c.copy ? 2u : 1u);
    EXPECT_EQ(summary.copiesFound, c.copy ? 1 : 0);
    EXPECT_EQ(state.foundCount, c.copy ? 2 : 1);
    EXPECT_EQ(summary.foundCount, state.foundCount);
    EXPECT_EQ(machine.hashed, c.hashed ? std::vector<std::string>{c.otherPath} : std::vector<std::string>{});
    EXPECT_EQ(Logged(sink.log, std::string(kTime) + ": Infected file (Trojan.X) " + other), c.copy);
    // Only a file that passed the size test can be found unreadable, because no other file is
    // opened.
    const bool unreadable = c.hashed && c.otherMd5.empty();
    EXPECT_EQ(Logged(sink.log, std::string(kTime) + ": Cannot open file (" + other + ") " + other), unreadable);
    if (c.copy) {
      const TFileList& copy = state.alerts.Items()[1];
      EXPECT_EQ(copy.Path, other);
      EXPECT_EQ(copy.VirusName, "Trojan.X");
      EXPECT_EQ(copy.Md5, "m1");
      EXPECT_TRUE(copy.FromFullScan);
      EXPECT_EQ(copy.Row, -1);
      EXPECT_EQ(sink.copies, std::vector<std::string>{other});
    }
  }
}

TEST_F(FullScanTest, HashesOnceForAlertsSharingASizeAndTakesTheFirstMatchInListOrder) {
  // All three alerts are 50 bytes long, so the size alone cannot choose between them. The MD5 "m2"
  // fits both Two and Three, and the copy must take its name from Two, which was recorded first.
  state.alerts.Record(Alert("C:\\a\\one.exe", "One", "m1"));
  state.alerts.Record(Alert("C:\\a\\two.exe", "Two", "m2"));
  state.alerts.Record(Alert("C:\\a\\three.exe", "Three", "m2"));
  machine.AddFile("C:\\a\\one.exe", 50, "m1");
  machine.AddFile("C:\\a\\two.exe", 50, "m2");
  machine.AddFile("C:\\a\\three.exe", 50, "m2");
  machine.AddFile("D:\\x\\copy.dll", 50, "m2");

  Run();

  // The alerted files are hashed too: each is compared with the others.
  EXPECT_EQ(std::count(machine.hashed.begin(), machine.hashed.end(), "D:\\x\\copy.dll"), 1);
  ASSERT_EQ(state.alerts.Size(), 4u);
  EXPECT_EQ(state.alerts.Items()[3].Path, "D:\\x\\copy.dll");
  EXPECT_EQ(state.alerts.Items()[3].VirusName, "Two");
  // Three is a copy of Two, but is already an alert: nothing is added or counted.
  EXPECT_EQ(state.foundCount, 1);
}

TEST_F(FullScanTest, SkipsFolderAndCopyAlertsAndReadsAlertSizesOnce) {
  // Of the four alerts only inFolder is a file to compare with. The folder and the subfolder have
  // no content to match, and earlierCopy came from a full scan.
  TFileList folder = Alert("C:\\Bad", "Folder", "");
  folder.IsFolder = true;
  TFileList sub = Alert("C:\\Bad\\Sub", "Folder", "");
  sub.IsSubfolder = true;
  TFileList earlierCopy = Alert("C:\\Old\\copy.exe", "Earlier", "m1");
  earlierCopy.FromFullScan = true;
  TFileList inFolder = Alert("C:\\Bad\\inside.exe", "Folder", "m3");
  inFolder.InFolder = true;
  for (const TFileList& alert : {folder, sub, earlierCopy, inFolder}) state.alerts.Record(alert);
  machine.AddFile("C:\\Old\\copy.exe", 10, "m1");
  machine.AddFile("C:\\Bad\\inside.exe", 30, "m3");
  // Has the size and MD5 of earlierCopy, yet it must not be reported, because an alert made by a
  // full scan is not used as a pattern.
  machine.AddFile("D:\\y\\same-as-old.exe", 10, "m1");
  machine.AddFile("D:\\y\\same-as-inside.exe", 30, "m3");

  Run();

  // A single query although several files are walked: sizes are kept after the first reading, and
  // the three other alerts are never asked for.
  EXPECT_EQ(machine.sizeQueries, std::vector<std::string>{"C:\\Bad\\inside.exe"});
  ASSERT_EQ(state.alerts.Size(), 5u);
  EXPECT_EQ(state.alerts.Items()[4].Path, "D:\\y\\same-as-inside.exe");
}

TEST_F(FullScanTest, ReadsAlertSizesAgainAfterTheAlertedFilesChanged) {
  state.alerts.Record(Alert("C:\\Bad\\evil.exe", "Trojan.X", "m1"));
  machine.AddFile("C:\\Bad\\evil.exe", 100, "m1");
  // The order of these calls is the order of the walk: 0.exe in the root is compared before the
  // folders a and b are entered.
  machine.AddFile("D:\\0.exe", 100, "m1");
  machine.AddFile("D:\\a\\1.exe", 100, "m1");
  machine.AddFile("D:\\b\\2.exe", 100, "m1");
  machine.msPerTick = 1000;  // every entry pumps
  // Made here and not through Run, because the hook below has to call AlertFilesChanged on the
  // scan that is running.
  FullScan scan(state, texts, machine, sink);
  // A fix deletes the alerted file while the walk is in D:\a.
  bool fixed = false;
  sink.onPump = [&] {
    if (!fixed && !machine.listed.empty() && machine.listed.back() == "D:\\a\\") {
      fixed = true;
      machine.RemoveFile("C:\\Bad\\evil.exe");
      scan.AlertFilesChanged();
    }
  };
  FullScanOptions options;
  options.driveRoots = {"D:\\"};
  scan.Run(options);

  // One reading serves 0.exe. After the notice the size is read once more and gives -1, so 1.exe
  // and 2.exe match nothing and the second of them causes no third reading.
  EXPECT_EQ(machine.sizeQueries.size(), 2u);
  ASSERT_EQ(state.alerts.Size(), 2u);
  EXPECT_EQ(state.alerts.Items()[1].Path, "D:\\0.exe");
}

TEST_F(FullScanTest, FoundFilesDeletedByAFixLeaveNothingToFind) {
  state.alerts.Record(Alert("C:\\Bad\\evil.exe", "Trojan.X", "m1"));
  state.foundCount = 1;
  machine.AddFile("D:\\copy.exe", 100, "m1");  // the alerted file is no longer there

  const FullScanSummary summary = Run();

  // With no size to compare against, copy.exe is not even hashed. The counter of 1 from earlier
  // stays and is the number in the box text.
  EXPECT_EQ(summary.copiesFound, 0);
  EXPECT_TRUE(machine.hashed.empty());
  EXPECT_EQ(summary.boxText, "You have 1 dangerous files in your computer, click \"Fix\" button to fix this tasks!");
}

TEST_F(FullScanTest, ACopyTheIgnoreListNamesIsLoggedNotRecorded) {
  state.alerts.Record(Alert("C:\\Bad\\evil.exe", "Trojan.X", "m1"));
  machine.AddFile("C:\\Bad\\evil.exe", 100, "m1");
  machine.AddFile("D:\\Keep\\mine.exe", 100, "m1");
  machine.AddFile("D:\\Other\\copy.exe", 100, "m1");
  TFileIgnoreList keep;
  // The entry names a folder in lower case and ends with a semicolon; it must cover the files
  // inside that folder whatever their case.
  keep.IgnoredPath = "d:\\keep;";
  ignored.push_back(keep);

  Run();

  ASSERT_EQ(state.alerts.Size(), 2u);
  EXPECT_EQ(state.alerts.Items()[1].Path, "D:\\Other\\copy.exe");
  EXPECT_TRUE(Logged(sink.log, std::string(kTime) + ": On the ignore list, not reported: D:\\Keep\\mine.exe"));
}

TEST_F(FullScanTest, EndLinesAndBoxCarryTheFoundCounterGrownFromTheQuickScans) {
  state.alerts.Record(Alert("C:\\Bad\\evil.exe", "Trojan.X", "m1"));
  // The counter is set to 3 while the list holds one alert. The 4 in the texts below must come
  // from this counter plus one copy, since the list itself ends with only 2.
  state.foundCount = 3;
  machine.AddFile("C:\\Bad\\evil.exe", 100, "m1");
  machine.AddFile("C:\\Copy\\a.exe", 100, "m1");

  const FullScanSummary summary = Run({"C:\\"});

  const std::vector<std::string> expected = {
      "12:00:00: Scanning, please wait...",
      "12:00:00: Infected file (Trojan.X) C:\\Copy\\a.exe",
      "12:00:00: 4 Dangerous files have been found on your computer.",
      "Click on \"Fix\" button to fix selected tasks.",
  };
  // The whole log is compared, so an extra line or another order fails as well.
  EXPECT_EQ(sink.log, expected);
  EXPECT_FALSE(summary.aborted);
  EXPECT_EQ(summary.boxTitle, "Alert");
  EXPECT_EQ(summary.boxText, "You have 4 dangerous files in your computer, click \"Fix\" button to fix this tasks!");
  EXPECT_EQ(summary.statusText, "Scan process finished.");
  // The alerted file is counted along with its copy: every file walked counts, not just the
  // candidates.
  EXPECT_EQ(summary.filesSeen, 2);
  EXPECT_EQ(sink.begins, 1);
  EXPECT_EQ(sink.ends, 1);
}

TEST_F(FullScanTest, AnEmptyDriveListEndsAtOnce) {
  const FullScanSummary summary = Run({});

  EXPECT_TRUE(machine.listed.empty());
  EXPECT_EQ(summary.filesSeen, 0);
  // The opening line and the two closing lines are written even though no folder was listed.
  EXPECT_EQ(sink.log.size(), 3u);
  EXPECT_EQ(sink.ends, 1);
}

TEST_F(FullScanTest, AbortStopsAfterTheCurrentEntryAndSkipsTheRemainingDrives) {
  // The five files share no size with an alert, as there is none, so only the walk and its
  // stopping point are tested.
  for (int i = 0; i < 5; ++i) machine.AddFile("C:\\f\\" + std::to_string(i) + ".txt", 5, "x");
  machine.AddFile("D:\\g\\later.txt", 5, "x");
  machine.msPerTick = 1000;  // every entry pumps
  int pumps = 0;
  sink.onPump = [&] {
    // Pumps come before each entry: C:\ gives ".", ".." and "f", then f gives
    // ".", "..", "0.txt" and "1.txt".
    if (++pumps == 7) state.abortRequested = true;
  };

  const FullScanSummary summary = Run();

  EXPECT_TRUE(summary.aborted);
  // The seventh pump comes before "1.txt". That entry is still finished, so 0.txt and 1.txt are
  // counted and 2.txt is not.
  EXPECT_EQ(summary.filesSeen, 2);
  EXPECT_EQ(std::count(machine.listed.begin(), machine.listed.end(), "D:\\"), 0);
  // Only the end of the log is compared: an abort adds its own line before the two closing lines,
  // which are written all the same.
  const std::vector<std::string> tail(sink.log.end() - 3, sink.log.end());
  const std::vector<std::string> expected = {
      "12:00:00:  Scan process abort.",
      "12:00:00: 0 Dangerous files have been found on your computer.",
      "Click on \"Fix\" button to fix selected tasks.",
  };
  EXPECT_EQ(tail, expected);
  EXPECT_TRUE(summary.boxText.empty());
  EXPECT_EQ(summary.statusText, "Scan process aborted.");
}

TEST_F(FullScanTest, WalksEachFolderOnceAndNeverThroughLinksOrDotFolders) {
  machine.AddFile("C:\\data\\a.txt", 1, "x");
  machine.AddFile("C:\\mirror\\a.txt", 1, "x");  // the same folder seen through a host link
  // The shared identity also gives both folders the same stamp through StampOf, which is what
  // makes the scan ask whether they are one folder.
  machine.identities["c:\\data\\"] = 42;
  machine.identities["c:\\mirror\\"] = 42;
  machine.AddFile("C:\\junction\\b.txt", 1, "x");
  // The folder exists already through b.txt, so this only marks its entry as a link.
  machine.AddFolder("C:\\junction\\", true);
  machine.AddFile("C:\\.git\\c.txt", 1, "x");
  machine.AddFile("C:\\.hidden.txt", 1, "x");  // files starting with a dot are still seen

  // Two other folders that happen to show the same times are both walked.
  machine.AddFile("C:\\twin1\\t.txt", 1, "x");
  machine.AddFile("C:\\twin2\\t.txt", 1, "x");
  // Only the stamps are alike here. The identities still differ, so the scan must ask for them and
  // then walk both folders.
  machine.stamps["c:\\twin1\\"] = 99;
  machine.stamps["c:\\twin2\\"] = 99;

  const FullScanSummary summary = Run({"C:\\"});

  EXPECT_EQ(summary.filesSeen, 4);  // data\a.txt, .hidden.txt and both twins
  const std::vector<std::string> walkedInto = {"C:\\", "C:\\data\\", "C:\\mirror\\", "C:\\twin1\\",
                                               "C:\\twin2\\"};
  // The mirror is listed although its file is not counted, because its stamp is known only from
  // its own listing. The junction and ".git" are turned away by their entries and never listed.
  EXPECT_EQ(machine.listed, walkedInto);
  // Identities are asked only where the times are alike.
  std::vector<std::string> asked = machine.identityQueries;
  // The order of the questions is not part of the rule, only that each of the four folders is
  // asked about once.
  std::sort(asked.begin(), asked.end());
  const std::vector<std::string> expectedAsked = {"C:\\data\\", "C:\\mirror\\", "C:\\twin1\\",
                                                  "C:\\twin2\\"};
  EXPECT_EQ(asked, expectedAsked);
}

TEST_F(FullScanTest, SkipsAndCountsPathsTooLongToReach) {
  // Drive root 3, name 240 and backslash 1 make 244. A Windows path may have 259 characters before
  // its ending null, which leaves 15 for a name.
  const std::string longFolder = "C:\\" + std::string(240, 'd') + "\\";  // 244 characters
  state.alerts.Record(Alert("C:\\Bad\\evil.exe", "Trojan.X", "m1"));
  machine.AddFile("C:\\Bad\\evil.exe", 100, "m1");
  machine.AddFile(longFolder + std::string(15, 'f'), 100, "m1");  // 259: reached
  machine.AddFile(longFolder + std::string(16, 'g'), 100, "m1");  // 260: skipped
  // Folders are listed as path + "\\*": one of 258 characters cannot be.
  machine.AddFile(longFolder + std::string(14, 'h') + "\\x", 100, "m1");
  machine.AddFile(longFolder + std::string(13, 'i') + "\\y", 100, "m1");  // 257 + "\\y" = 259: reached

  const FullScanSummary summary = Run({"C:\\"});

  // The file of 260 characters and the folder of 258 count once each; the folder needs 260 with
  // "\*" added. The file x inside it is never seen, so it adds nothing.
  EXPECT_EQ(summary.longPathsSkipped, 2);
  // These are evil.exe, the name of 15 letters and the file y. The last two are copies, which
  // makes three alerts with the first one.
  EXPECT_EQ(summary.filesSeen, 3);
  ASSERT_EQ(state.alerts.Size(), 3u);
  EXPECT_EQ(state.alerts.Items()[1].Path.size(), 259u);
  EXPECT_EQ(state.alerts.Items()[2].Path.size(), 259u);
}

TEST_F(FullScanTest, StatusAndPumpingFollowTheClockNotTheFileCount) {
  for (int i = 0; i < 1000; ++i) machine.AddFile("C:\\many\\" + std::to_string(i) + ".txt", 5, "x");
  // The walk has 1005 entries, counting "." and ".." in both folders, so the clock runs for about
  // a second. The bounds below are ranges because the exact count depends on when the first report
  // falls.
  machine.msPerTick = 1;  // one millisecond per entry: one second in all

  Run({"C:\\"});

  // About four status texts a second and fifty pumps, never one per file.
  EXPECT_GE(sink.statuses.size(), 4u);
  EXPECT_LE(sink.statuses.size(), 6u);
  EXPECT_GE(sink.pumps, 45);
  EXPECT_LE(sink.pumps, 55);
  // The first text comes before any file has been counted, hence the 0.
  EXPECT_EQ(sink.statuses.front(), "Checking C:\\ (0)");
  // rfind with position 0 tests only the start of the text, as the file count that follows depends
  // on the moment of the last report.
  EXPECT_EQ(sink.statuses.back().rfind("Checking C:\\many\\ (", 0), 0u);
}

TEST(DriveListText, ParsesAndMakesRootsEachFollowedBySemicolon) {
  struct Case {
    std::string text;
    std::vector<std::string> roots;
  };
  // Empty parts are dropped and the last semicolon may be missing, so ";;E:\;;" gives the single
  // root "E:\".
  const Case cases[] = {
      {"C:\\;D:\\;", {"C:\\", "D:\\"}},
      {"", {}},
      {"C:\\", {"C:\\"}},
      {";;E:\\;;", {"E:\\"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDriveList(c.text), c.roots);
  }
  // A semicolon follows the last root too, and the parser above reads this text back into the same
  // two roots.
  EXPECT_EQ(MakeDriveList({"C:\\", "D:\\"}), "C:\\;D:\\;");
  EXPECT_EQ(MakeDriveList({}), "");
}

}  // namespace
}  // namespace norvane
