/*
 * Plants known machine state for the report log tests and turns a log of that machine into text
 * that can be compared with a stored file. The constructor writes files, registry values, a
 * shortcut and a service, and notes in fixed_ which files have known bytes. ComparableLog relies
 * on that list and on TempFolder(): it first swaps real folders for placeholders, then uses the
 * placeholders to tell the test's entries from the system's. The guards are members set up before
 * the constructor body writes, so a newly written place needs its own guard or a line in the
 * destructor.
 */
#include "report_machine.h"

#include <objidl.h>
#include <shlobj.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "base/path_text.h"
#include "systools/keyboard_filters.h"
#include "systools/startup_locations.h"

namespace norvane::testing {
namespace {

const std::string kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kBho = "{4E7A0C11-0000-4000-8000-00000000B512}";
const std::string kBhoKey =
    std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\") + kBho;
const std::string kBhoClass = std::string("CLSID\\") + kBho;

// Must stay void: a failing ASSERT_ leaves through a plain return, and the caller then goes on
// with the failure recorded.
void MakeShellLink(const std::string& linkPath, const std::string& target) {
  CoInitialize(nullptr);
  IShellLinkA* link = nullptr;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                         reinterpret_cast<void**>(&link))));
  link->SetPath(target.c_str());
  IPersistFile* file = nullptr;
  ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
  // Each char becomes one wchar_t, which is exact for ASCII paths.
  const std::wstring wide(linkPath.begin(), linkPath.end());
  EXPECT_TRUE(SUCCEEDED(file->Save(wide.c_str(), TRUE)));
  file->Release();
  link->Release();
  CoUninitialize();
}

// Judges by the service's state, not by what StartServiceA returns, so a service that already runs
// passes too. It polls up to 100 times, 100 ms apart, about ten seconds; a service that cannot be
// opened gives false at once.
bool StartAndWait(const std::string& name) {
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
  bool running = false;
  if (service) {
    StartServiceA(service, 0, nullptr);
    SERVICE_STATUS status{};
    // A fresh prefix may take a while before its first service starts.
    for (int i = 0; i < 100 && !running; ++i) {
      running = QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_RUNNING;
      if (!running) Sleep(100);
    }
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
  return running;
}

// Replaces every occurrence of from, in any letter case.
std::string ReplaceIgnoringCase(const std::string& text, const std::string& from, const std::string& to) {
  // An empty from would be found at the same position again and again, and the loop would not end.
  if (from.empty()) return text;
  // Positions found in the lowered copy are used to cut the original, which keeps the letter case
  // of the rest. This needs ToLowerAscii to keep the length.
  const std::string lowerText = ToLowerAscii(text), lowerFrom = ToLowerAscii(from);
  std::string out;
  std::size_t at = 0;
  for (std::size_t found; (found = lowerText.find(lowerFrom, at)) != std::string::npos; at = found + from.size())
    out += text.substr(at, found - at) + to;
  return out + text.substr(at);
}

// "a\r\n\r\nb" gives "a", "" and "b" with the marker. Text that ends in CR LF gives no extra empty
// line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  if (at < text.size()) lines.push_back(text.substr(at) + "<no CR LF at the end>");
  return lines;
}

// File names cannot contain '<', so one in a line comes from a placeholder. Call this after the
// replacements in ComparableLog, not before.
bool Ours(const std::string& line) { return line.find('<') != std::string::npos; }

}  // namespace

ReportMachine::ReportMachine()
    : userRun_(HKEY_CURRENT_USER, kRunKey),
      machineRun_(HKEY_LOCAL_MACHINE, kRunKey),
      upperFilters_(HKEY_LOCAL_MACHINE, kKeyboardClassKey, kUpperFiltersValue),
      systemIni_(WindowsDirectory() + "\\system.ini"),
      winIni_(WindowsDirectory() + "\\win.ini") {
  Fixed(planted_.Plant("threat.exe", "threat bytes of the report test"));
  const std::string bho = Fixed(planted_.Plant("bho.dll", "browser helper of the report test"));
  const std::string vxd = Fixed(planted_.Plant("vxd.386", "driver of system.ini"));
  Fixed(planted_.PlantAt(SystemDirectory() + "\\drivers\\nvlogkbd.sys", "keyboard filter driver bytes"));

  // Two processes of one program.
  planted_.StartProgram("run\\nvlogrunner.exe");
  // Root() is joined without a separator, here and below. The runner is not passed to Fixed(), so
  // its digest and size are masked in the log.
  runner_ = planted_.Root() + "run\\nvlogrunner.exe";
  planted_.Launch(runner_);

  WriteRegString(HKEY_CURRENT_USER, kRunKey, "nvlog_user", "\"" + runner_ + "\" /min");
  WriteRegString(HKEY_LOCAL_MACHINE, kRunKey, "nvlog_missing", planted_.Root() + "missing.exe");

  // The shell keeps the Startup folders' paths to itself (it writes them back
  // when asked for them), so the shortcut goes into the user's real one.
  char startup[MAX_PATH] = {};
  EXPECT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_STARTUP | CSIDL_FLAG_CREATE, nullptr, 0, startup)));
  link_ = std::string(startup) + "\\nvlog.lnk";
  MakeShellLink(link_, runner_);

  // The length is given because a plain literal would end at the first null, leaving just
  // "kbdclass": 8 + 1 + 8 + 1 + 12 = 30. The driver file planted above belongs to nvlogkbd;
  // nvlogmissing has none.
  WriteRegString(HKEY_LOCAL_MACHINE, kKeyboardClassKey, kUpperFiltersValue,
                 std::string("kbdclass\0nvlogkbd\0nvlogmissing\0", 30), REG_MULTI_SZ);

  WriteFileText(WindowsDirectory() + "\\system.ini", "[boot]\r\ndevice=" + vxd + "\r\n;load=c:\\old\\gone.exe\r\n");
  WriteFileText(WindowsDirectory() + "\\win.ini", "[windows]\r\nRun=" + runner_ + "\r\nload=\r\n");

  // The first key lists the class id alone; the path of bho.dll is found through the class's
  // InProcServer32 key, so both are needed.
  WriteRegString(HKEY_LOCAL_MACHINE, kBhoKey, "", "");
  WriteRegString(HKEY_CLASSES_ROOT, kBhoClass + "\\InProcServer32", "", bho);

  services_ = std::make_unique<TestServiceSet>();
  services_->Add(kReportServiceName, kReportServiceDisplay, TestServiceSet::HelperCommand("helper_service.exe"));
  EXPECT_TRUE(StartAndWait(kReportServiceName));
}

// The service set goes first, while the files and keys still stand. The shortcut and the two
// helper object keys have no guard and are deleted here; the guards and planted_ follow as
// members, after this body.
ReportMachine::~ReportMachine() {
  services_.reset();
  if (!link_.empty()) DeleteFileA(link_.c_str());
  DeleteRegTree(HKEY_LOCAL_MACHINE, kBhoKey);
  DeleteRegTree(HKEY_CLASSES_ROOT, kBhoClass);
}

// The first record names the file planted as threat.exe, the second a file that is not planted.
// The folder "nvlog" has to match the name given to planted_.
std::vector<std::string> ReportMachine::DatabaseLines() {
  return {"[Start]", "[Trojan.LogTest]:%%WinTemp%%\\nvlog\\threat.exe", "[Trojan.Elsewhere]:%%WinTemp%%\\nvlog\\no.exe"};
}

std::string ReportMachine::Fixed(const std::string& path) {
  fixed_.push_back(path);
  return path;
}

// For example, "Running processes: (5)" over five lines, two of them with a placeholder, becomes
// "Running processes: (2)" over those two, sorted.
std::string ComparableLog(const std::string& log, const std::string& programFolder, const std::string& selfPath,
                          const ReportMachine& machine) {
  char harness[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, harness, MAX_PATH);
  std::string text = log;
  // Longest first: the program folder and the planted files lie below the temporary folder.
  std::string program = programFolder;
  if (!program.empty() && program.back() == '\\') program.pop_back();
  text = ReplaceIgnoringCase(text, selfPath, "<self>");
  // The test program that only started the log's program is no part of the machine.
  if (!EqualsIgnoringCase(selfPath, harness)) text = ReplaceIgnoringCase(text, harness, "<harness>");
  text = ReplaceIgnoringCase(text, program, "<program>");
  text = ReplaceIgnoringCase(text, ProgramDirectory(), "<bin>");
  text = ReplaceIgnoringCase(text, machine.TempFolder(), "<temp>");
  // The paths get the same replacement and lower case as the log's paths are compared in;
  // otherwise none below the temporary folder would be found in the list.
  std::vector<std::string> fixed;
  for (const std::string& path : machine.FixedFiles())
    fixed.push_back(ToLowerAscii(ReplaceIgnoringCase(path, machine.TempFolder(), "<temp>")));

  const std::regex generated("^Generated at: .* on .*$");
  // The first group includes the opening bracket, so title, number and ")" rebuild the line.
  const std::regex counted("^(Running processes: \\(|Detail report: \\(|Services: \\()(\\d+)\\)$");
  const std::regex inventoryLine("^(Proc |RegRun |Startup |Service |System\\.ini |Clsid )(.*)(\\[[0-9a-f]{32}\\]\\[\\d+\\])$");
  const std::vector<std::string> lines = SplitLines(text);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    if (std::regex_match(lines[i], generated)) {
      out.push_back("Generated at: <date> on <time>");
      continue;
    }
    if (!std::regex_match(lines[i], m, counted)) {
      out.push_back(lines[i]);
      continue;
    }
    const std::string title = m[1];
    const std::size_t count = std::stoul(m[2]);
    const bool services = title == "Services: (";
    const bool inventory = title == "Detail report: (";
    // A section ends at its empty line (or "Finished..."); a service with a
    // path is two lines.
    std::vector<std::string> entries;
    std::size_t j = i + 1;
    for (; j < lines.size() && !lines[j].empty() && lines[j] != "Finished..."; ++j) {
      // Joining the path to its service makes the entry count match the number of services, and
      // keeps the pair together through filtering and sorting.
      if (services && lines[j].rfind("Path: ", 0) == 0 && !entries.empty())
        entries.back() += "\n" + lines[j];
      else
        entries.push_back(lines[j]);
    }
    std::vector<std::string> kept;
    for (const std::string& entry : entries) {
      if (entry.find("<harness>") != std::string::npos) continue;
      std::smatch item;
      if (inventory && std::regex_match(entry, item, inventoryLine)) {
        const std::string kind = item[1], path = item[2];
        // Wine's own processes and services go; the other lines keep their
        // path, and their digest and size when the test wrote the file (or
        // when there is no file at all).
        if ((kind == "Proc " || kind == "Service ") && !Ours(path)) continue;
        const bool stable =
            path.empty() || std::find(fixed.begin(), fixed.end(), ToLowerAscii(path)) != fixed.end();
        kept.push_back(stable ? entry : kind + path + "[<md5>][<size>]");
        continue;
      }
      // A detail line that does not fit the pattern is kept as it is, so an unexpected form shows
      // up in the comparison.
      if (!inventory && !Ours(entry)) continue;
      kept.push_back(entry);
    }
    // The order of processes follows when each started, and the detail
    // report's follows the folders' real names: both vary.
    std::sort(kept.begin(), kept.end());
    // The log's count is checked against the entries before filtering. "Services: (3)" over two
    // entries gives "(count mismatch: Services: (3) over 2 entries)".
    out.push_back(entries.size() == count ? title + std::to_string(kept.size()) + ")"
                                          : "(count mismatch: " + lines[i] + " over " +
                                                std::to_string(entries.size()) + " entries)");
    out.insert(out.end(), kept.begin(), kept.end());
    // j is at the line that ended the section; after the loop's increment that line is copied like
    // an ordinary one.
    i = j - 1;
  }
  std::string result;
  for (const std::string& line : out) result += line + "\n";
  return result;
}

}  // namespace norvane::testing
