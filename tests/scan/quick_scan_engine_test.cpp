// The quick scan's own decisions against a machine made of tables: range
// records past the bound, message pumping and Abort inside a range. Runs
// natively and under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/message_texts.h"
#include "database/database_stream.h"
#include "recording_sink.h"
#include "reports/file_inventory.h"
#include "scan/path_text.h"
#include "scan/quick_scan.h"
#include "scan/scan_machine.h"

namespace norvane {
namespace {

const SystemFolders kFolders{"C:\\Windows", "C:\\Windows\\System32", "C:\\Program Files"};

// A machine of files, folders and running programs, that remembers what the
// scan asked and ended.
class TableMachine : public ScanMachine {
 public:
  SystemFolders Folders() override { return kFolders; }
  std::string ExpandPlaceholders(const std::string& text) override { return text; }
  bool FilePresent(const std::string& path) override {
    ++presenceTests;
    return files.count(ToLowerAscii(path)) != 0;
  }
  bool FolderPresent(const std::string& path) override {
    std::string key = ToLowerAscii(path);
    if (EndsWith(key, "\\")) key.pop_back();
    return folders.count(key) != 0;
  }
  std::string FileMd5Text(const std::string&) override { return "d41d8cd98f00b204e9800998ecf8427e"; }
  std::int32_t FileSize(const std::string&) override { return 64; }
  std::string WildcardListing(const std::string&) override { return {}; }
  std::vector<FolderEntry> ListFolder(const std::string& folder) override {
    listed.push_back(folder);
    return {{"a.exe", false}};
  }
  std::string NormalisePath(const std::string&) override { return {}; }
  std::string FindRunningProgram(const std::string& fragment) override {
    for (const std::string& path : running) {
      if (ContainsIgnoringCase(path, fragment)) return path;
    }
    return {};
  }
  void TerminateByFileName(const std::string& fileName) override { ended.push_back(fileName); }
  std::string TimeText() override { return "12:00:00"; }

  void AddFile(const std::string& path) { files.insert(ToLowerAscii(path)); }

  std::set<std::string> files;
  std::set<std::string> folders;
  std::vector<std::string> running;
  std::vector<std::string> ended;
  std::vector<std::string> listed;
  long long presenceTests = 0;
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
    if (machine_.presenceTests >= 500) state_.abortRequested = true;
  };
  const ScanSummary summary = Scan({"[Start]", "[Big]:C:\\d\\x??0?100000?.exe", "[Next]:C:\\d\\next.exe"});
  EXPECT_TRUE(summary.aborted);
  EXPECT_LT(machine_.presenceTests, 1000) << "the abort stopped the range, not the end of it";
  EXPECT_EQ(summary.recordCount, 0) << "a record cut short by Abort is not counted as checked";
  for (const std::string& line : sink_.log) EXPECT_EQ(line.find("Record skipped"), std::string::npos) << line;
}

}  // namespace
}  // namespace norvane
