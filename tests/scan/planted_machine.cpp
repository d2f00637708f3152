/*
 * Builds a scratch folder tree and runs copies of a small helper program in it, so that tests can
 * work on real files and real processes. Files go through MakeFolders and WriteWholeFile, and
 * started programs go through Launch, which keeps each process handle. The destructor works from
 * those records: it ends the processes first, then deletes the files outside the root and then the
 * tree. The process queries take a new snapshot on each look, and RunProgramCapturing stands
 * apart, running one child with its output sent to files.
 */
#include "planted_machine.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "scan/process_list.h"
#include "base/path_text.h"
#include "scan/process_snapshot.h"

namespace norvane {

namespace {

// Must lie in the folder of the test program, where StartProgram reads it.
const char kSleeperHelper[] = "helper_sleeper.exe";

// Creates every folder that is followed by a backslash, outermost first. The search starts at
// index 3 to step over "C:\", so "C:\a\b\f.exe" makes "C:\a" and "C:\a\b" but nothing for f.exe.
// Results are ignored because a folder that is already there also makes the call fail.
void MakeFolders(const std::string& path) {
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1)) {
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  }
}

std::string WithoutTrailingBackslash(std::string path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

std::string TestProgramFolder() {
  char buffer[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path = buffer;
  // The + 1 keeps the backslash, so callers can append a file name directly.
  return path.substr(0, path.rfind('\\') + 1);
}

// Works depth first, because RemoveDirectoryA removes only an empty folder. The folder may be
// given with or without its trailing backslash.
void RemoveTree(const std::string& folder) {
  const std::string base = WithoutTrailingBackslash(folder) + "\\";
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((base + "*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      // Following these two entries would lead back into the same folder or up into its parent. In
      // a do-while loop, continue still runs the FindNextFileA condition.
      if (name == "." || name == "..") continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(base + name);
      } else {
        // DeleteFileA fails on a read-only file, so the attributes are reset first.
        SetFileAttributesA((base + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA((base + name).c_str());
      }
    } while (FindNextFileA(find, &entry));
    // An open search handle holds on to the folder, so it is closed before the folder is removed.
    FindClose(find);
  }
  RemoveDirectoryA(WithoutTrailingBackslash(folder).c_str());
}

void WriteWholeFile(const std::string& path, const std::string& content) {
  // Binary mode keeps line ends as given, so the bytes on disk, and any digest of them, match
  // content exactly.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as an empty string; StartProgram uses this to notice a
// missing helper.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

PlantedMachine::PlantedMachine(const std::string& name) {
  char buffer[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, buffer);
  temp_ = WithoutTrailingBackslash(buffer);
  root_ = temp_ + "\\" + name + "\\";
  RemoveTree(root_);
  CreateDirectoryA(root_.c_str(), nullptr);
}

PlantedMachine::~PlantedMachine() {
  for (const PROCESS_INFORMATION& process : processes_) {
    // For a helper that has already ended this call fails without effect and the wait returns at
    // once. The wait matters for the others, since the image file of a running process cannot be
    // deleted.
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hProcess);
  }
  for (const std::string& path : outside_) DeleteFileA(path.c_str());
  RemoveTree(root_);
}

std::string PlantedMachine::Plant(const std::string& relative, const std::string& content) {
  const std::string path = root_ + relative;
  MakeFolders(path);
  WriteWholeFile(path, content);
  return path;
}

std::string PlantedMachine::PlantAt(const std::string& path, const std::string& content) {
  MakeFolders(path);
  WriteWholeFile(path, content);
  outside_.push_back(path);
  return path;
}

std::string PlantedMachine::MakeFolder(const std::string& relative) {
  const std::string path = root_ + relative;
  // The added backslash makes MakeFolders create the last component too.
  MakeFolders(path + "\\");
  return path;
}

DWORD PlantedMachine::StartProgram(const std::string& relative, int lifetimeSeconds) {
  const std::string image = ReadWholeFile(TestProgramFolder() + kSleeperHelper);
  if (image.empty()) throw std::runtime_error(std::string("missing helper ") + kSleeperHelper);
  // Bytes after the image change the file's digest, not the program.
  return Launch(Plant(relative, image + "tail:" + relative), lifetimeSeconds);
}

DWORD PlantedMachine::Launch(const std::string& path, int lifetimeSeconds) {
  // The quotes keep a path with spaces together as one argument; the lifetime follows as the next.
  // CreateProcessA takes a writable buffer, hence the non-const string.
  std::string commandLine = "\"" + path + "\" " + std::to_string(lifetimeSeconds);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    throw std::runtime_error("cannot start " + path);
  }
  CloseHandle(info.hThread);
  // Recorded before the wait below, so the destructor still ends the helper if that wait throws.
  // The open handle also keeps the system from giving the process id to another process.
  processes_.push_back(info);

  // The module path can be read only once the process has loaded.
  for (int attempt = 0; attempt < 200; ++attempt) {
    // Up to 200 looks, 25 ms apart, allow about five seconds plus the time the snapshots take.
    if (!SnapshotPath(info.dwProcessId).empty()) return info.dwProcessId;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  throw std::runtime_error("helper did not come up: " + path);
}

// Only helpers started through Launch are known here; any other id counts as ended. A waitMs of 0
// just asks for the present state.
bool PlantedMachine::HasEnded(DWORD pid, DWORD waitMs) const {
  for (const PROCESS_INFORMATION& process : processes_) {
    if (process.dwProcessId == pid) return WaitForSingleObject(process.hProcess, waitMs) == WAIT_OBJECT_0;
  }
  return true;
}

std::string PlantedMachine::SnapshotPath(DWORD pid) {
  ProcessList list;
  AppendProcessSnapshot(list);
  for (const ProcessEntry& entry : list) {
    // An entry without a backslash holds a bare name rather than a full path, and is treated as
    // not yet readable.
    if (entry.pid == pid && entry.path.find('\\') != std::string::npos) return entry.path;
  }
  return std::string();
}

std::vector<DWORD> PlantedMachine::ProcessesRunning(const std::string& path, DWORD waitMs) {
  std::vector<DWORD> pids;
  for (DWORD waited = 0;; waited += 50) {
    ProcessList list;
    AppendProcessSnapshot(list);
    for (const ProcessEntry& entry : list) {
      if (EqualsIgnoringCase(entry.path, path)) pids.push_back(entry.pid);
    }
    // Tested after each look, so even a waitMs of 0 takes one snapshot. With 100 there are up to
    // three, at 0, 50 and 100 ms.
    if (!pids.empty() || waited >= waitMs) return pids;
    Sleep(50);
  }
}

bool PlantedMachine::StillRunning(DWORD pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process) return false;
  // An ended process can still be opened while someone holds a handle to it, so opening it proves
  // nothing. A zero wait times out only while it runs.
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

// Returns 98 when the output files cannot be opened and 99 when the program cannot be started, so
// neither number is clear as an exit code of the child.
int RunProgramCapturing(const std::string& program, const std::string& arguments, const std::string& scratch,
                        std::string& out, std::string& err) {
  // Gives each call its own pair of files, run1.out and run1.err, then run2.out and so on, so a
  // process still holding an earlier pair does not disturb a later run.
  static int run = 0;
  ++run;
  // The TRUE makes the file handles inheritable; together with the TRUE passed to CreateProcessA
  // it lets the child write to them.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  const std::string outPath = scratch + "run" + std::to_string(run) + ".out";
  const std::string errPath = scratch + "run" + std::to_string(run) + ".err";
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE outFile = CreateFileA(outPath.c_str(), GENERIC_WRITE, share, &inherit, CREATE_ALWAYS, 0, nullptr);
  HANDLE errFile = CreateFileA(errPath.c_str(), GENERIC_WRITE, share, &inherit, CREATE_ALWAYS, 0, nullptr);
  if (outFile == INVALID_HANDLE_VALUE || errFile == INVALID_HANDLE_VALUE) return 98;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outFile;
  startup.hStdError = errFile;
  std::string commandLine = "\"" + program + "\" " + arguments;
  PROCESS_INFORMATION info = {};
  DWORD code = 99;
  if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                     &startup, &info)) {
    WaitForSingleObject(info.hProcess, 300000);
    // A child still running when the wait runs out gives STILL_ACTIVE, 259.
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
  CloseHandle(outFile);
  CloseHandle(errFile);
  out = ReadWholeFile(outPath);
  err = ReadWholeFile(errPath);
  return static_cast<int>(code);
}

}  // namespace norvane
