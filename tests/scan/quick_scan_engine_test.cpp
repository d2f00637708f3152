// The quick scan's own decisions against a machine made of tables: range
// records past the bound, message pumping and Abort inside a range, and the
// protected places. Runs natively and under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "database/database_stream.h"
#include "ignore/ignore_lists.h"
#include "recording_sink.h"
#include "scan/file_inventory.h"
#include "base/path_text.h"
#include "scan/protected_places.h"
#include "scan/quick_scan.h"
#include "scan/scan_machine.h"

namespace norvane {
namespace {

// Serves both as the machine's answer to Folders() and as the base of the protected folders, so a
// section root expanded by a scan and the protection verdict on it speak of the same paths.
const SystemFolders kFolders{"C:\\Windows", "C:\\Windows\\System32", "C:\\Program Files"};

ProtectedFolders TableProtectedFolders() {
  ProtectedFolders folders;
  folders.windows = kFolders.windows;
  folders.system = kFolders.system;
  folders.programFiles = {kFolders.programFiles, "C:\\Program Files (x86)"};
  folders.profiles = {"C:\\Users\\me", "C:\\Users\\Public"};
  folders.programFolder = "D:\\Tools\\Norvane\\";
  return folders;
}

// A machine of files, folders and running programs, that remembers what the
// scan asked and ended.
class TableMachine : public ScanMachine {
 public:
  // The verdicts come from the real ProtectedPlaces over table folders, so these tests cover the
  // scan together with the true rules, not a stub of them.
  TableMachine() : protected_(TableProtectedFolders()) {}

  SystemFolders Folders() override { return kFolders; }
  // Returns the text unchanged, so a record with a placeholder matches only a file added under
  // that same literal text.
  std::string ExpandPlaceholders(const std::string& text) override { return text; }
  bool FilePresent(const std::string& path) override {
    // Counted before the lookup, hit or miss, so the tests can tell how many candidates a scan
    // tried and not just how many it found.
    ++presenceTests;
    return files.count(ToLowerAscii(path)) != 0;
  }
  // Keys are lower case without a trailing backslash, and one such backslash is cut from the
  // question. A test that fills folders directly must keep to that form. Dots are not resolved, so
  // a path holding ".." needs an entry of its own.
  bool FolderPresent(const std::string& path) override {
    std::string key = ToLowerAscii(path);
    if (EndsWith(key, "\\")) key.pop_back();
    return folders.count(key) != 0;
  }
  // The same digest and size for every path: hits in these tests differ by path and name, never by
  // content.
  std::string FileMd5Text(const std::string&) override { return "d41d8cd98f00b204e9800998ecf8427e"; }
  std::int32_t FileSize(const std::string&) override { return 64; }
  std::string WildcardListing(const std::string&) override { return {}; }
  // Any folder seems to hold the single file a.exe, so walking a folder with nothing ignored gives
  // two alerts, the folder and that file. The request is noted first, which lets a test prove that
  // a folder was not walked at all.
  std::vector<FolderEntry> ListFolder(const std::string& folder) override {
    listed.push_back(folder);
    return {{"a.exe", false}};
  }
  std::string NormalisePath(const std::string&) override { return {}; }
  // Answers the first running path that contains the fragment in any case, so the order of running
  // matters when two match. An empty answer means that nothing runs under it.
  std::string FindRunningProgram(const std::string& fragment) override {
    for (const std::string& path : running) {
      if (ContainsIgnoringCase(path, fragment)) return path;
    }
    return {};
  }
  // Only notes the name. The entry in running stays, so a later search in the same scan still
  // finds the program.
  void TerminateByFileName(const std::string& fileName) override { ended.push_back(fileName); }
  bool IsProtectedFile(const std::string& path) override { return protected_.IsProtectedFile(path); }
  bool IsProtectedFolder(const std::string& path) override { return protected_.IsProtectedFolder(path); }
  std::string TimeText() override { return "12:00:00"; }

  void AddFile(const std::string& path) { files.insert(ToLowerAscii(path)); }

  std::set<std::string> files;
  std::set<std::string> folders;
  std::vector<std::string> running;
  std::vector<std::string> ended;
  std::vector<std::string> listed;
  long long presenceTests = 0;

 private:
  ProtectedPlaces protected_;
};

DatabaseStream DatabaseOf(const std::vector<std::string>& lines) {
  std::string text = "15.12.2026 Norvane Pro DB, Upd 12\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  text += "_end\r\n";
  DatabaseStream stream;
  stream.Assign(std::vector<std::uint8_t>(text.begin(), text.end()));
  return stream;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class QuickScanEngineTest : public ::testing::Test {
 protected:
  QuickScanEngineTest() { texts_.AssignDefaults(); }

  // The inventory stays empty unless a test fills it, so hits come from the presence tests and the
  // running programs. The state, machine and sink outlive the call: a test that scans twice must
  // clear what it wants to count afresh.
  ScanSummary Scan(const std::vector<std::string>& lines) {
    DatabaseStream database = DatabaseOf(lines);
    return QuickScan(database, inventory_, state_, texts_, machine_, sink_).Run(QuickScanOptions());
  }

  TableMachine machine_;
  FileInventory inventory_;
  ScanState state_;
  MessageTexts texts_;
  RecordingSink sink_;
};

// A range must be judged by its count before a candidate is built. The end 100001 lies one above
// the 100000 that the next test expands. Skipped records still count as checked, so with After the
// total is 3, while "[Start]" adds nothing.
TEST_F(QuickScanEngineTest, RangeRecordPastTheBoundIsSkippedWithItsDatabaseLine) {
  machine_.AddFile("C:\\d\\after.exe");
  const ScanSummary summary = Scan({"[Start]",
                                    "[Huge]:C:\\d\\x??0?2000000000?.exe",  // two billion names
                                    "[Over]:C:\\d\\y??0?100001?.exe",      // one past the bound
                                    "[After]:C:\\d\\after.exe"});
  EXPECT_TRUE(HasLine(sink_.log, "12:00:00: Record skipped, it names too many files. Database line: 3"));
  EXPECT_TRUE(HasLine(sink_.log, "12:00:00: Record skipped, it names too many files. Database line: 4"));
  EXPECT_LT(machine_.presenceTests, 10) << "no candidate of a skipped record is tested";
  EXPECT_EQ(summary.recordCount, 3);
  EXPECT_EQ(sink_.rows, (std::vector<std::string>{"Infected with After"})) << "the scan goes on after them";
}

TEST_F(QuickScanEngineTest, RangeAtTheBoundPumpsMessagesAndHonoursAbort) {
  // Exactly at the bound: expanded. The window's Abort arrives through the pump.
  sink_.onPump = [this] {
    // Abort is raised at the first pump after 500 presence tests, and the check below allows fewer
    // than 1000 in total. The scan must therefore pump inside the range, at intervals well short
    // of 500 candidates; pumping between records only would run all the names first.
    if (machine_.presenceTests >= 500) state_.abortRequested = true;
  };
  const ScanSummary summary = Scan({"[Start]", "[Big]:C:\\d\\x??0?100000?.exe", "[Next]:C:\\d\\next.exe"});
  EXPECT_TRUE(summary.aborted);
  EXPECT_LT(machine_.presenceTests, 1000) << "the abort stopped the range, not the end of it";
  EXPECT_EQ(summary.recordCount, 0) << "a record cut short by Abort is not counted as checked";
  for (const std::string& line : sink_.log) EXPECT_EQ(line.find("Record skipped"), std::string::npos) << line;
}

// Two kinds of protection meet here: svchost.exe by name in the system folder, and a language file
// by lying under the program folder. The third record has the same file name as the first but sits
// in a profile, so only its path tells it apart.
TEST_F(QuickScanEngineTest, HitOnAProtectedFileIsReportedUntickedAndNeverEnded) {
  const std::string systemHost = "C:\\Windows\\System32\\svchost.exe";
  const std::string strayHost = "C:\\Users\\me\\AppData\\svchost.exe";
  machine_.AddFile(systemHost);
  machine_.AddFile(strayHost);
  machine_.AddFile("D:\\Tools\\Norvane\\Languages\\English.lng");
  machine_.running = {systemHost};
  Scan({"[Start]",
        "[Bad.Record]:svchost.exe",  // found running: the system's own
        "[Bad.Own]:D:\\Tools\\Norvane\\Languages\\English.lng",
        "[Real.Threat]:C:\\Users\\me\\AppData\\svchost.exe"});

  const std::string mark = " (protected system file, not touched)";
  // Rows and ticks are compared as whole lists, because the two run in parallel: the third row is
  // the one with a plain name and the one ticked.
  EXPECT_EQ(sink_.rows, (std::vector<std::string>{"Infected with Bad.Record" + mark, "Infected with Bad.Own" + mark,
                                                  "Infected with Real.Threat"}));
  EXPECT_EQ(sink_.ticked, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(HasLine(sink_.log, "12:00:00: Infected file (Bad.Record) " + systemHost + mark));
  ASSERT_EQ(state_.alerts.Size(), 3u);
  EXPECT_EQ(state_.alerts.Items()[0].Path, systemHost);
  // Only the stray copy's hit asks to end processes of its name (which spares
  // the system's own through their image paths).
  EXPECT_EQ(machine_.ended, (std::vector<std::string>{"svchost.exe"}));
}

TEST_F(QuickScanEngineTest, FolderRecordNamingAProtectedFolderWalksNothing) {
  // Each folder is made present, so an empty list of walks can only come from the protection and
  // not from a missing folder.
  machine_.folders = {"c:",           "c:\\windows",           "c:\\windows\\system32",
                      "c:\\users",    "c:\\users\\me",         "c:\\program files (x86)",
                      "d:\\tools",    "d:\\tools\\norvane",    "c:\\windows\\syswow64",
                      "c:\\windows\\temp\\evil", "c:\\windows\\temp\\..\\system32"};
  const struct {
    std::vector<std::string> lines;
    std::string folder;
  } cases[] = {
      {{"[System32Root]", ":\\"}, "C:\\Windows\\System32\\"},
      {{"[Win32Root]", ":\\"}, "C:\\Windows\\"},
      {{"[Win32Root]", ":SysWOW64\\\\"}, "C:\\Windows\\SysWOW64"},
      {{"[Start]", ":C:\\\\"}, "C:"},  // a drive root
      {{"[Start]", ":C:\\Users\\\\"}, "C:\\Users"},  // the parent of the profiles
      {{"[Start]", ":C:\\Users\\me\\\\"}, "C:\\Users\\me"},
      {{"[Start]", ":C:\\Program Files (x86)\\\\"}, "C:\\Program Files (x86)"},
      {{"[Start]", ":D:\\Tools\\\\"}, "D:\\Tools"},  // the parent of this program's folder
      {{"[Start]", ":C:\\Windows\\Temp\\..\\System32\\\\"}, "C:\\Windows\\Temp\\..\\System32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // The walk list and the sink are emptied per case, otherwise a walk or log line from an
    // earlier case would decide a later one.
    machine_.listed.clear();
    sink_ = RecordingSink();
    Scan(c.lines);
    EXPECT_TRUE(machine_.listed.empty());
    EXPECT_TRUE(state_.alerts.Empty());
    EXPECT_TRUE(sink_.rows.empty());
    EXPECT_TRUE(HasLine(sink_.log, "12:00:00: Protected folder, not scanned: " + c.folder));
  }

  // Any other folder is walked as before.
  machine_.listed.clear();
  Scan({"[Win32Root]\\Temp", ":Evil\\\\"});
  EXPECT_EQ(machine_.listed, (std::vector<std::string>{"C:\\Windows\\Temp\\Evil\\"}));
  EXPECT_EQ(state_.alerts.Size(), 2u);
}

// A hit on a file the ignore list names, or one under an ignored folder, is
// no alert: no row, no ended program, no summary line; the log names it once.
TEST_F(QuickScanEngineTest, IgnoredFilesAndFoldersAreLoggedAndNeverAlerted) {
  for (const char* path : {"C:\\Kept\\Tool.exe", "C:\\kept\\sub\\deep.exe", "C:\\Keeper.exe", "C:\\one.exe",
                           "C:\\two.exe"})
    machine_.AddFile(path);
  machine_.folders = {"c:\\kept\\evil", "c:\\walked"};
  // Entries and records are spelled in different cases, so a match has to ignore case.
  TFileIgnoreList one;
  one.EntryKind = "File";
  one.IgnoredPath = "c:\\ONE.EXE";
  // Starts as a copy to keep the entry kind "File"; only the path changes.
  TFileIgnoreList inWalkedFolder = one;
  inWalkedFolder.IgnoredPath = "C:\\Walked\\a.exe";
  const std::vector<TFileIgnoreList> ignored{FolderIgnoreEntry("C:\\KEPT"), one, inWalkedFolder};
  QuickScanOptions options;
  // The options hold just a pointer, so the list must live until Run returns.
  options.ignoredFiles = &ignored;
  // Tool.exe is named twice to prove that an ignored file is logged once. Evil is a folder under
  // an ignored one, while Walked is not ignored and only its a.exe is.
  DatabaseStream database = DatabaseOf({"[Start]", "[A]:C:\\Kept\\Tool.exe", "[A]:C:\\Kept\\Tool.exe",
                                        "[B]:C:\\kept\\sub\\deep.exe", "[C]:C:\\Keeper.exe", "[D]:C:\\one.exe",
                                        "[E]:C:\\two.exe", "[F]:C:\\Kept\\Evil\\\\",
                                        "[G]:C:\\Walked\\\\"});
  const ScanSummary summary = QuickScan(database, inventory_, state_, texts_, machine_, sink_).Run(options);

  EXPECT_EQ(sink_.rows, (std::vector<std::string>{"Infected with C", "Infected with E", "Infected with G"}));
  EXPECT_EQ(summary.foundCount, 3) << "the walked folder counts, its ignored file does not";
  EXPECT_FALSE(state_.alerts.Contains("C:\\Walked\\a.exe"));
  // The two lines belong to Keeper.exe and two.exe. The folder hit G gets a row but no summary
  // line.
  EXPECT_EQ(state_.summary.Lines().size(), 2u);
  EXPECT_EQ(machine_.ended, (std::vector<std::string>{"Keeper.exe", "two.exe"}));
  EXPECT_EQ(machine_.listed, (std::vector<std::string>{"C:\\Walked\\"})) << "an ignored folder is not walked";
  const std::string said = "12:00:00: On the ignore list, not reported: ";
  EXPECT_EQ(std::count(sink_.log.begin(), sink_.log.end(), said + "C:\\Kept\\Tool.exe"), 1);
  for (const char* path : {"C:\\kept\\sub\\deep.exe", "C:\\one.exe", "C:\\Kept\\Evil", "C:\\Walked\\a.exe"})
    EXPECT_TRUE(HasLine(sink_.log, said + path)) << path;

  // Without the list the same scan alerts them all.
  sink_ = RecordingSink();
  machine_.ended.clear();
  DatabaseStream again = DatabaseOf({"[Start]", "[A]:C:\\Kept\\Tool.exe", "[D]:C:\\one.exe"});
  QuickScan(again, inventory_, state_, texts_, machine_, sink_).Run(QuickScanOptions());
  EXPECT_EQ(sink_.rows, (std::vector<std::string>{"Infected with A", "Infected with D"}));
}

// Scan with Options: records of unticked rows are never looked for, yet the
// scan is complete, so a scan that finds nothing else is clean, not aborted.
TEST_F(QuickScanEngineTest, OnlyRowsLeavesOutRecordsOfUntickedRows) {
  // The table machine expands nothing, so the placeholders stay in the paths.
  for (const char* path : {"%%wt%%\\left.exe", "%%pf%%\\kept.exe", "C:\\plain.exe"}) machine_.AddFile(path);
  // Left.exe is both present and running, so a scan that looked for it either way would show a row
  // or an ended program.
  machine_.running = {"%%wt%%\\left.exe"};
  ScanFolderRowSet ticked;
  ticked.set();
  // Clearing this one row leaves out records written with %%wt%% as well as those with
  // %%WinTemp%%, as the second database below shows. C:\plain.exe names no row and is scanned
  // regardless of the ticks.
  ticked.reset(0);  // WinTemp
  QuickScanOptions options;
  options.onlyRows = &ticked;
  DatabaseStream database =
      DatabaseOf({"[Start]", "[Left]:%%wt%%\\left.exe", "[Kept]:%%pf%%\\kept.exe", "[Plain]:C:\\plain.exe"});
  ScanSummary summary = QuickScan(database, inventory_, state_, texts_, machine_, sink_).Run(options);
  EXPECT_EQ(sink_.rows, (std::vector<std::string>{"Infected with Kept", "Infected with Plain"}));
  EXPECT_EQ(summary.outcome, ScanOutcome::ThreatsFound);
  EXPECT_EQ(machine_.ended, (std::vector<std::string>{"kept.exe", "plain.exe"})) << "the running left.exe lives";

  sink_ = RecordingSink();
  machine_.presenceTests = 0;
  DatabaseStream onlyLeftOut = DatabaseOf({"[Start]", "[Left]:%%wt%%\\left.exe", "[Also]:%%WinTemp%%\\x\\\\"});
  // The state still holds the alerts of the first scan when this one starts, yet Clean is
  // expected: Run has to begin without earlier findings. Both left-out records count as checked,
  // which gives 2.
  summary = QuickScan(onlyLeftOut, inventory_, state_, texts_, machine_, sink_).Run(options);
  EXPECT_EQ(machine_.presenceTests, 0) << "a left-out record asks the machine nothing";
  EXPECT_TRUE(sink_.rows.empty());
  EXPECT_EQ(summary.outcome, ScanOutcome::Clean);
  EXPECT_EQ(summary.recordCount, 2);
}

}  // namespace
}  // namespace norvane
