// A whole threat database from arbitrary bytes, scanned against a machine made
// of rules: a path exists when its text hashes one way, a folder another, and
// folders hold a file and a subfolder. The scan must end on any database
// (Abort is pressed once it has asked the machine enough), never touch a
// protected file, and count what it reports: one ticked or unticked row per
// alert that is not inside a folder, alerts unique by path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "base/path_text.h"
#include "database/database_stream.h"
#include "ignore/ignore_lists.h"
#include "ignore/ignore_match.h"
#include "scan/file_inventory.h"
#include "scan/quick_scan.h"
#include "scan/scan_machine.h"
#include "scan/scan_state.h"

namespace {

// Lower-casing first gives two spellings of one path the same answer from every rule built on this
// hash.
std::uint32_t Hash(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (char c : norvane::ToLowerAscii(text)) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// Each answer depends only on the text asked about, so asking twice gives the same one. What the
// scan does is kept in listed and ended for the checks after Run.
class RuleMachine : public norvane::ScanMachine {
 public:
  explicit RuleMachine(norvane::ScanState& state) : state_(state) {}
  norvane::SystemFolders Folders() override { return {"C:\\Windows", "C:\\Windows\\System32", "C:\\Program Files"}; }
  std::string ExpandPlaceholders(const std::string& text) override {
    Ask();
    return norvane::ReplaceAll(text, "%%wt%%", "C:\\Users\\me\\Temp");
  }
  // Both presence rules read the same hash: 6 makes a path a file and a folder at once, 3 a file
  // only, 2 a folder only, 1 neither.
  bool FilePresent(const std::string& path) override { return Ask() && Hash(path) % 3 == 0; }
  bool FolderPresent(const std::string& path) override { return Ask() && Hash(path) % 2 == 0; }
  std::string FileMd5Text(const std::string& path) override {
    Ask();
    // Both digests also stand in the inventory lines below, so a file can agree with its inventory
    // line or differ from it.
    return Hash(path) % 5 == 0 ? "d41d8cd98f00b204e9800998ecf8427e" : "0123456789abcdef0123456789abcdef";
  }
  std::int32_t FileSize(const std::string& path) override { return Ask() ? static_cast<std::int32_t>(Hash(path) % 4096) : 0; }
  std::string WildcardListing(const std::string& pattern) override {
    Ask();
    const std::string folder = norvane::FolderOf(pattern);
    return folder + "svc1.exe;" + folder + "svc22.exe;";
  }
  std::vector<norvane::FolderEntry> ListFolder(const std::string& folder) override {
    Ask();
    listed.push_back(folder);
    // Each listing offers another "sub", so a walk down never reaches a bottom by itself. "a.exe"
    // and "A.EXE" are one path once letter case is ignored.
    return {{".", true}, {"..", true}, {"a.exe", false}, {"sub", true}, {"A.EXE", false}};
  }
  std::string NormalisePath(const std::string& text) override {
    Ask();
    const std::size_t bracket = text.find('[');
    const std::size_t blank = text.find(' ');
    // A bracket ahead of the blank would make the length below wrap round to a huge value. "Proc
    // C:\Windows\svc123.exe[" has its blank at 4 and its bracket at 26, which gives the 21
    // characters from 5 on; later blanks, as in "Program Files", stay in the path.
    if (blank == std::string::npos || bracket == std::string::npos || bracket < blank) return {};
    return text.substr(blank + 1, bracket - blank - 1);
  }
  std::string FindRunningProgram(const std::string& fragment) override {
    Ask();
    return Hash(fragment) % 7 == 0 ? "C:\\Program Files\\x" + fragment : std::string();
  }
  void TerminateByFileName(const std::string& fileName) override {
    Ask();
    ended.push_back(fileName);
  }
  bool IsProtectedFile(const std::string& path) override {
    return norvane::EqualsIgnoringCase(norvane::FileNameOf(path), "svchost.exe");
  }
  bool IsProtectedFolder(const std::string& path) override {
    return path.size() <= 3 || norvane::StartsWith(norvane::ToLowerAscii(path), "c:\\windows");
  }
  std::string TimeText() override { return "12:00:00"; }

  std::vector<std::string> listed;
  std::vector<std::string> ended;

 private:
  // Every question costs; past the budget the user has pressed Abort.
  bool Ask() {
    // The flag goes up at the 4001st question, but answers keep coming: the scan has to read the
    // flag itself to stop. The result is always true, so a rule can follow it after &&.
    if (++questions_ > 4000) state_.abortRequested = true;
    return true;
  }
  norvane::ScanState& state_;
  long questions_ = 0;
};

class CountingSink : public norvane::ScanSink {
 public:
  void LogLine(const std::string&) override {}
  void StatusText(const std::string&) override {}
  int AddRow(const std::string&, bool ticked) override {
    ticked ? ++tickedRows : ++untickedRows;
    // The new row's index, counted from 0 over ticked and unticked rows together.
    return tickedRows + untickedRows - 1;
  }
  void EndOfScan(const norvane::ScanSummary&) override { ++ends; }
  int tickedRows = 0, untickedRows = 0, ends = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const norvane::MessageTexts texts = [] {
    norvane::MessageTexts t;
    t.AssignDefaults();
    return t;
  }();
  norvane::DatabaseStream database;
  database.Assign(std::vector<std::uint8_t>(data, data + size));
  norvane::FileInventory inventory;
  for (const char* line : {"Proc C:\\Windows\\svc123.exe[d41d8cd98f00b204e9800998ecf8427e][0]",
                           "RegRun C:\\Program Files\\toola.exe[0123456789abcdef0123456789abcdef][64]",
                           "Startup C:\\Users\\me\\Temp\\ab1cd.exe[0123456789abcdef0123456789abcdef][9]"})
    inventory.Add(line);
  // One entry names a file, the other, by its final semicolon, a folder with all below it. The
  // options hold only a pointer to this list, so it must outlive Run.
  const std::vector<norvane::TFileIgnoreList> ignored = {{"C:\\Users\\me\\Temp\\keep.exe"}, {"C:\\Keep\\;"}};

  norvane::ScanState state;
  RuleMachine machine(state);
  CountingSink sink;
  norvane::QuickScan scan(database, inventory, state, texts, machine, sink);
  norvane::QuickScanOptions options;
  // Even sizes, the empty input among them, only report; odd ones may end programs.
  options.reportOnly = size % 2 == 0;
  options.ignoredFiles = &ignored;
  const norvane::ScanSummary summary = scan.Run(options);

  if (sink.ends != 1) __builtin_trap();
  if (summary.rowCount != sink.tickedRows + sink.untickedRows) __builtin_trap();
  if (summary.foundCount < summary.rowCount) __builtin_trap();
  // Compared both ways: a scan cut short by Abort must still say ThreatsFound if state.found is
  // set, and must not say it otherwise.
  if ((summary.outcome == norvane::ScanOutcome::ThreatsFound) != state.found) __builtin_trap();
  std::size_t primary = 0;
  for (const norvane::TFileList& alert : state.alerts.Items()) {
    if (!alert.InFolder && !alert.IsSubfolder) ++primary;
    if (norvane::IsIgnoredFile(ignored, alert.Path)) __builtin_trap();
  }
  if (primary != static_cast<std::size_t>(summary.rowCount)) __builtin_trap();
  for (const std::string& name : machine.ended) {
    // In report-only mode any ended program is a failure; otherwise only the protected name is, in
    // any letter case.
    if (options.reportOnly || norvane::EqualsIgnoringCase(name, "svchost.exe")) __builtin_trap();
  }
  for (const std::string& folder : machine.listed)
    if (folder.size() > 260) __builtin_trap();  // the walk stops where the system could not list
  return 0;
}
