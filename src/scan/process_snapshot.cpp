#include "scan/process_snapshot.h"

// clang-format off
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/unique_handle.h"
#include "scan/file_tests.h"
#include "scan/machine_protected_places.h"

namespace norvane {

namespace {

using QueryImageName = BOOL(WINAPI*)(HANDLE, DWORD, LPSTR, PDWORD);

// QueryFullProcessImageNameA answers in about half the time of
// GetModuleFileNameExA under Wine and reads no memory of the other process;
// Windows XP lacks it, so it is looked up once and the older call stands in.
QueryImageName FullImageNameQuery() {
  static const QueryImageName query = [] {
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? reinterpret_cast<QueryImageName>(
                        reinterpret_cast<void*>(GetProcAddress(kernel, "QueryFullProcessImageNameA")))
                  : nullptr;
  }();
  return query;
}

// The main module's full path, or empty when it cannot be read.
std::string ProgramPathOf(HANDLE process) {
  std::vector<char> buffer(32768, '\0');
  if (const QueryImageName query = FullImageNameQuery()) {
    DWORD size = static_cast<DWORD>(buffer.size());
    if (!query(process, 0, buffer.data(), &size)) return {};
    return std::string(buffer.data(), size);
  }
  const DWORD n = GetModuleFileNameExA(process, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  return std::string(buffer.data(), n);
}

std::string ExeNameOf(const PROCESSENTRY32& entry) {
  return std::string(entry.szExeFile, strnlen(entry.szExeFile, sizeof entry.szExeFile));
}

// Calls visit for every process of a fresh ToolHelp snapshot; false when none
// could be taken. The walk ends with the snapshot, whatever it holds.
template <typename Visit>
bool ForEachProcess(Visit visit) {
  const UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof entry;
  if (!Process32First(snapshot.Get(), &entry)) return true;
  do {
    visit(entry);
  } while (Process32Next(snapshot.Get(), &entry));
  return true;
}

// The program file of a process, or empty when it cannot be asked. The limited
// query right opens more processes than a full query, where the system has it.
std::string ImagePathOf(DWORD pid) {
  if (FullImageNameQuery()) {
    const UniqueKernelHandle limited(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (limited) return ProgramPathOf(limited.Get());
  }
  const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
  return process ? ProgramPathOf(process.Get()) : std::string();
}

// A process runs a protected file when its image is one; when its image
// cannot be read, a system program's name is enough to spare it.
bool RunsProtectedFile(DWORD pid, const std::string& exeName) {
  const std::string image = ImagePathOf(pid);
  return image.empty() ? IsProtectedSystemFileName(exeName) : IsProtectedFileHere(image);
}

using QuerySystemInformation = NTSTATUS(WINAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);

QuerySystemInformation SystemInformationQuery() {
  static const QuerySystemInformation query = [] {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll ? reinterpret_cast<QuerySystemInformation>(
                       reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQuerySystemInformation")))
                 : nullptr;
  }();
  return query;
}

// Calls visit with the identifier and program name of every running process,
// as a ToolHelp snapshot names them. The names come from the system's process
// list in one query: under Wine a ToolHelp snapshot costs about seven times
// as much, and ending a scan's hits asks for the names once per hit. Falls
// back to the snapshot when the query is not there or fails.
template <typename Visit>
bool ForEachProcessName(Visit visit) {
  const QuerySystemInformation query = SystemInformationQuery();
  // One buffer per thread, kept between looks: under Wine a fresh 256 KiB
  // buffer costs about a third as much again as the query itself, and the
  // scan looks once per hit.
  thread_local std::vector<unsigned char> buffer(256 * 1024);
  NTSTATUS status = -1;
  for (int attempt = 0; query && attempt < 4; ++attempt) {
    ULONG needed = 0;
    status = query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status != static_cast<NTSTATUS>(0xC0000004L)) break;  // STATUS_INFO_LENGTH_MISMATCH: processes came
    buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 64 * 1024));
  }
  if (status != 0) {
    return ForEachProcess([&visit](const PROCESSENTRY32& entry) { visit(entry.th32ProcessID, ExeNameOf(entry)); });
  }
  for (std::size_t offset = 0;;) {
    const auto* process = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
    char name[MAX_PATH] = {};
    const int length = WideCharToMultiByte(CP_ACP, 0, process->ImageName.Buffer,
                                           process->ImageName.Length / static_cast<int>(sizeof(WCHAR)), name,
                                           sizeof name - 1, nullptr, nullptr);
    visit(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(process->UniqueProcessId)),
          std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0));
    if (process->NextEntryOffset == 0 || offset + process->NextEntryOffset >= buffer.size()) break;
    offset += process->NextEntryOffset;
  }
  return true;
}

ProcessEntry SnapshotEntryOf(DWORD pid, const std::string& exeName) {
  ProcessEntry process;
  process.pid = pid;
  process.exeName = exeName;
  if (pid == 0) {
    process.path = "System Idle Process";
  } else {
    // The same access rights as a module-name query needs, so that the same
    // processes open and the same ones keep their snapshot name.
    const UniqueKernelHandle handle(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    process.path = handle ? ProgramPathOf(handle.Get()) : process.exeName;
  }
  return process;
}

}  // namespace

bool AppendProcessSnapshot(ProcessList& list) {
  return ForEachProcess([&list](const PROCESSENTRY32& entry) {
    list.push_back(SnapshotEntryOf(entry.th32ProcessID, ExeNameOf(entry)));
  });
}

bool AppendProcessSnapshotAfter(const ProcessList& earlier, ProcessList& list) {
  std::unordered_map<std::uint32_t, const ProcessEntry*> known;
  for (const ProcessEntry& entry : earlier) known.emplace(entry.pid, &entry);
  return ForEachProcessName([&](DWORD pid, const std::string& exeName) {
    const auto found = known.find(pid);
    if (found != known.end() && found->second->exeName == exeName) {
      list.push_back(*found->second);
    } else {
      list.push_back(SnapshotEntryOf(pid, exeName));
    }
  });
}

std::string FindRunningProgram(const std::string& fragment, const std::string& md5, FilePresence& presence) {
  ProcessList entries;
  if (!AppendProcessSnapshot(entries)) return {};
  return FindProgramIn(PresentPrograms(entries, presence), fragment, md5, FileMd5Text);
}

std::int32_t TerminateByFileName(const std::string& fileName, int* attempts) {
  const DWORD self = GetCurrentProcessId();
  BOOL last = FALSE;
  int matched = 0;
  // A fresh snapshot every time: a program started after any earlier one is
  // ended too. Names first; only a process whose name matches is asked for
  // its image.
  ForEachProcessName([&](DWORD pid, const std::string& exeName) {
    // Ending ourselves would lose the scan that asked; a process whose image
    // is a protected file is spared (a hit named like a system program must
    // not end the system program); every other process of that name is ended.
    if (pid == self || !ProcessNameMatches(exeName, fileName)) return;
    if (RunsProtectedFile(pid, exeName)) return;
    ++matched;
    const UniqueKernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, pid));
    last = process ? TerminateProcess(process.Get(), 0) : FALSE;
  });
  if (attempts) *attempts = matched;
  return last != FALSE ? static_cast<std::int32_t>(last) : -1;
}

}  // namespace norvane
