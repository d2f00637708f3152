// startupbench: how long norvane.exe takes from its start to a main window the
// user can see, against a trivial window (startupfloor.exe), side by side in one
// Wine prefix, and how much memory it takes. Run it through scripts/bench-startup,
// on a display of its own.
//   startupbench [rounds]     start-up with the sample database and with a
//                             generated 100,000-record database, medians
//   startupbench --memory     the peak working set after loading the 100,000
//                             records and after a quick scan with them
//   startupbench --profile    where the start-up time goes, step by step, in
//                             this process
//
// The end point of a start: the program's main window is visible, the window
// and every child of it has been painted (no update region is left), and the
// program's thread answers a message sent to the window, that is, it has come
// back to its message loop with the start-up work done. The check runs every
// millisecond, from just before CreateProcess.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_database.h"
#include "bench_machine.h"
#include "database/data_file.h"
#include "database/database_text.h"
#include "planted_machine.h"
#include "startup_profile.h"

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 100000;
constexpr DWORD kStartTimeoutMs = 60000;

struct ProgramFolders {
  std::string sample;    // the bundled sample database
  std::string large;     // the generated 100,000-record database, compressed
  std::size_t largeTextBytes = 0;
};

void CopyInto(const std::string& folder, const std::string& name) {
  const std::string from = TestProgramFolder() + name;
  if (GetFileAttributesA(from.c_str()) != INVALID_FILE_ATTRIBUTES) CopyFileA(from.c_str(), (folder + name).c_str(), FALSE);
}

// A program folder as an installation has it: the program, its language file
// and startup baseline, and settings with the update check off (it would run
// two seconds after the window shows, outside what is measured, but needs a
// server).
std::string MakeProgramFolder(PlantedMachine& scratch, const std::string& name, const std::string& databaseImage) {
  const std::string folder = scratch.MakeFolder(name) + "\\";
  CreateDirectoryA((folder + "Languages").c_str(), nullptr);
  for (const char* file : {"norvane.exe", "RegBase.rgk", "Languages\\Deutsch.vlng"}) CopyInto(folder, file);
  // Another build of the program in its place, to compare one build with another.
  if (const char* other = std::getenv("NORVANE_STARTUP_PROGRAM"))
    CopyFileA(other, (folder + "norvane.exe").c_str(), FALSE);
  WriteWholeFile(folder + "files.dat", databaseImage);
  WriteWholeFile(folder + "norvane.ini", "[Settings]\r\nUpdateServer=\r\n");
  return folder;
}

std::string LargeDatabaseImage(const std::string& text) {
  const std::vector<std::uint8_t> plain(text.begin(), text.end());
  const std::vector<std::uint8_t> image = EncodePlainDataFile(CompressPlain(plain));
  return std::string(image.begin(), image.end());
}

ProgramFolders MakeProgramFolders(PlantedMachine& scratch, const std::string& largeText) {
  ProgramFolders folders;
  folders.sample = MakeProgramFolder(scratch, "sample", ReadWholeFile(TestProgramFolder() + "files.dat"));
  folders.large = MakeProgramFolder(scratch, "large", LargeDatabaseImage(largeText));
  folders.largeTextBytes = largeText.size();
  return folders;
}

struct WindowSearch {
  DWORD pid;
  const char* className;
  const char* caption;   // nullptr: any
  HWND found = nullptr;
};

BOOL CALLBACK MatchTopWindow(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[64] = {}, caption[128] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (pid != search->pid || std::strcmp(cls, search->className) != 0 || !IsWindowVisible(hwnd)) return TRUE;
  if (search->caption) {
    GetWindowTextA(hwnd, caption, sizeof caption);
    if (std::strcmp(caption, search->caption) != 0) return TRUE;
  }
  search->found = hwnd;
  return FALSE;
}

HWND VisibleWindowOf(DWORD pid, const char* className, const char* caption = nullptr) {
  WindowSearch search{pid, className, caption};
  EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK AnyChildUnpainted(HWND child, LPARAM param) {
  if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(param) = true;
    return FALSE;
  }
  return TRUE;
}

bool Unpainted(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return true;
  bool unpainted = false;
  EnumChildWindows(window, AnyChildUnpainted, reinterpret_cast<LPARAM>(&unpainted));
  return unpainted;
}

struct Started {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  double seconds = 0;
};

// Starts the program in its folder and waits for the end point (see the top).
Started StartAndWaitForWindow(const std::string& program, const std::string& folder, const char* windowClass) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  Started started;
  std::string commandLine = "\"" + program + "\"";
  const auto start = Clock::now();
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                      &started.process)) {
    throw std::runtime_error("cannot start " + program);
  }
  for (;;) {
    if (!started.window) started.window = VisibleWindowOf(started.process.dwProcessId, windowClass);
    if (started.window) {
      DWORD_PTR ignored = 0;
      if (SendMessageTimeoutA(started.window, WM_NULL, 0, 0, SMTO_NORMAL, kStartTimeoutMs, &ignored) &&
          !Unpainted(started.window)) {
        break;
      }
    }
    if (WaitForSingleObject(started.process.hProcess, 0) == WAIT_OBJECT_0)
      throw std::runtime_error(program + " ended before its window showed");
    if (Seconds(Clock::now() - start) * 1000 > kStartTimeoutMs) throw std::runtime_error(program + " did not show its window");
    Sleep(1);
  }
  started.seconds = Seconds(Clock::now() - start);
  return started;
}

std::size_t PeakWorkingSet(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return GetProcessMemoryInfo(process, &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

void CloseAndWait(Started& started) {
  PostMessageA(started.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(started.process.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(started.process.hProcess, 3);
  CloseHandle(started.process.hThread);
  CloseHandle(started.process.hProcess);
}

struct Timing {
  std::vector<double> seconds;
  std::size_t peakBytes = 0;
};

void TimeOnce(Timing& timing, const std::string& program, const std::string& folder, const char* windowClass) {
  Started started = StartAndWaitForWindow(program, folder, windowClass);
  timing.seconds.push_back(started.seconds);
  timing.peakBytes = PeakWorkingSet(started.process.hProcess);
  CloseAndWait(started);
}

double MiB(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

void PrintTiming(const char* what, const Timing& timing) {
  std::printf("%-30s %.3f s (median of %zu:", what, Median(timing.seconds), timing.seconds.size());
  for (double s : timing.seconds) std::printf(" %.3f", s);
  std::printf("), peak working set %.1f MiB\n", MiB(timing.peakBytes));
}

int RunStartup(int rounds) {
  PlantedMachine scratch("nvstartup");
  const std::string largeText = BenchDatabaseText(MakeBenchPlan(kRecords, {}));
  const ProgramFolders folders = MakeProgramFolders(scratch, largeText);
  const std::string floor = TestProgramFolder() + "startupfloor.exe";

  Timing floorTiming, sampleTiming, largeTiming;
  // One start of each first: the first start of a program pays for reading it from disk.
  for (int round = -1; round < rounds; ++round) {
    Timing warmup;
    TimeOnce(round < 0 ? warmup : floorTiming, floor, TestProgramFolder(), "NvStartupFloor");
    TimeOnce(round < 0 ? warmup : sampleTiming, folders.sample + "norvane.exe", folders.sample, "TForm1");
    TimeOnce(round < 0 ? warmup : largeTiming, folders.large + "norvane.exe", folders.large, "TForm1");
  }
  PrintTiming("trivial window:", floorTiming);
  PrintTiming("sample database:", sampleTiming);
  PrintTiming("100,000-record database:", largeTiming);
  std::printf("100,000-record database: %.1f MiB of text\n", MiB(folders.largeTextBytes));
  const double floorSeconds = Median(floorTiming.seconds);
  const double sample = Median(sampleTiming.seconds), large = Median(largeTiming.seconds);
  std::printf("bench-row: Start-up, sample database|%.3f|%.3f|%.2f|<= 2\n", sample, floorSeconds, sample / floorSeconds);
  std::printf("bench-row: Start-up, 100,000-record database|%.3f|%.3f|%.2f|<= 3\n", large, floorSeconds,
              large / floorSeconds);
  return 0;
}

BOOL CALLBACK MatchChildCaption(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  char caption[128] = {};
  GetWindowTextA(hwnd, caption, sizeof caption);
  if (std::strcmp(caption, search->caption) != 0) return TRUE;
  search->found = hwnd;
  return FALSE;
}

bool ClickChild(HWND top, const char* caption) {
  WindowSearch search{0, "", caption};
  EnumChildWindows(top, MatchChildCaption, reinterpret_cast<LPARAM>(&search));
  return search.found && PostMessageA(search.found, BM_CLICK, 0, 0);
}

// A message box of the program whose caption is not skip, within timeoutMs.
HWND WaitForBox(DWORD pid, const std::function<bool(const std::string&)>& wanted, DWORD timeoutMs) {
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  while (GetTickCount64() < until) {
    if (HWND box = VisibleWindowOf(pid, "#32770")) {
      char caption[128] = {};
      GetWindowTextA(box, caption, sizeof caption);
      if (wanted(caption)) return box;
    }
    Sleep(20);
  }
  return nullptr;
}

int RunMemory() {
  PlantedMachine planted("nvstartup");
  const BenchPlan plan = PlantBenchMachine(planted, kRecords);
  const std::string text = BenchDatabaseText(plan);
  const std::string folder = MakeProgramFolder(planted, "large", LargeDatabaseImage(text));

  Started started = StartAndWaitForWindow(folder + "norvane.exe", folder, "TForm1");
  const std::size_t afterLoad = PeakWorkingSet(started.process.hProcess);
  const DWORD pid = started.process.dwProcessId;
  if (!ClickChild(started.window, "Scan for viruses")) throw std::runtime_error("no Scan for viruses button");
  HWND question = WaitForBox(pid, [](const std::string& c) { return c == "Question"; }, 30000);
  if (!question || !ClickChild(question, "&Yes")) throw std::runtime_error("no scan question");
  const auto scanStart = Clock::now();
  HWND end = WaitForBox(pid, [](const std::string& c) { return c != "Question"; }, 30 * 60 * 1000);
  if (!end) throw std::runtime_error("the scan did not end");
  const double scanSeconds = Seconds(Clock::now() - scanStart);
  const std::size_t afterScan = PeakWorkingSet(started.process.hProcess);
  char endCaption[128] = {};
  GetWindowTextA(end, endCaption, sizeof endCaption);
  ClickChild(end, "OK");
  // A scan that found something offers the full scan next: no.
  if (HWND offer = WaitForBox(pid, [](const std::string& c) { return c == "Question"; }, 5000))
    ClickChild(offer, "&No");
  Sleep(500);
  CloseAndWait(started);
  RemoveBenchWindowsFiles();

  const double textMiB = MiB(text.size());
  // Twice the text plus 30 MB (decimal megabytes, as the bound is stated).
  const double bound = 2 * textMiB + MiB(30'000'000);
  std::printf("decompressed database:        %.1f MiB (%d records)\n", textMiB, plan.records);
  std::printf("peak working set, loaded:     %.1f MiB\n", MiB(afterLoad));
  std::printf("peak working set, scanned:    %.1f MiB (quick scan of %.1f s, ended with \"%s\")\n", MiB(afterScan),
              scanSeconds, endCaption);
  std::printf("bound (twice the text + 30 MB): %.1f MiB: %s\n", bound,
              MiB(afterLoad) < bound && MiB(afterScan) < bound ? "kept" : "exceeded");
  return MiB(afterScan) < bound ? 0 : 1;
}

int RunProfile() {
  PlantedMachine scratch("nvstartup");
  const ProgramFolders folders = MakeProgramFolders(scratch, BenchDatabaseText(MakeBenchPlan(kRecords, {})));
  std::printf("-- sample database\n");
  PrintStartupProfile(folders.sample, 5);
  std::printf("-- 100,000-record database\n");
  PrintStartupProfile(folders.large, 5);
  return 0;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv) {
  const std::string option = argc > 1 ? argv[1] : "";
  try {
    if (option == "--memory") return norvane::RunMemory();
    if (option == "--profile") return norvane::RunProfile();
    const int rounds = option.empty() ? 9 : std::atoi(option.c_str());
    return norvane::RunStartup(rounds > 0 ? rounds : 9);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "startupbench: %s\n", e.what());
    return 2;
  }
}
