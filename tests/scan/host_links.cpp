/*
 * Lets a test running under Wine change the host's file system: Windows paths are turned into host
 * paths, and host programs such as ln and rm are started on them to make and remove symlinks and
 * drive letters. The result of a started program is not read; the caller passes a check that is
 * polled until the effect can be seen. Where Wine's path function does not exist, conversion gives
 * an empty text and the link functions stop before starting anything.
 */
#include "host_links.h"

#include <windows.h>

#include <cstdlib>

namespace norvane {

std::string HostPathOf(const std::string& windowsPath) {
  using Convert = char*(CDECL*)(LPCWSTR);
  // Looked up at run time because only Wine's kernel32 exports it.
  const auto convert =
      reinterpret_cast<Convert>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
  if (!convert) return {};
  const std::wstring wide(windowsPath.begin(), windowsPath.end());
  char* unix = convert(wide.c_str());
  if (!unix) return {};
  std::string path = unix;
  // Wine allocates the text on the process heap, so it is freed there, after the copy is made.
  HeapFree(GetProcessHeap(), 0, unix);
  return path;
}

namespace {
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

bool RunHostProgram(const std::string& program, const std::string& arguments, const std::function<bool()>& done) {
  // Wine starts a host program named by its path on drive Z:, the host's root.
  std::string windowsProgram = "Z:" + program;
  for (char& c : windowsProgram) {
    if (c == '/') c = '\\';
  }
  std::string commandLine = windowsProgram + " " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  // Closing the handles does not end the program; it runs on while done is polled.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Up to 1000 waits of 10 milliseconds, about ten seconds in all.
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    Sleep(10);
  }
  return false;
}

bool MakeHostSymlink(const std::string& link, const std::string& target) {
  // The link's own folder is converted; its last component may not exist yet.
  const std::size_t slash = link.find_last_of('\\');
  const std::string hostFolder = HostPathOf(link.substr(0, slash));
  const std::string hostTarget = HostPathOf(target);
  if (hostFolder.empty() || hostTarget.empty()) return false;
  return RunHostProgram("/bin/ln", "-s " + hostTarget + " " + hostFolder + "/" + link.substr(slash + 1),
                        [&] { return Exists(link); });
}

void RemoveHostSymlink(const std::string& link) {
  const std::size_t slash = link.find_last_of('\\');
  const std::string hostFolder = HostPathOf(link.substr(0, slash));
  if (!hostFolder.empty())
    RunHostProgram("/bin/rm", "-f " + hostFolder + "/" + link.substr(slash + 1), [&] { return !Exists(link); });
}

HostDriveLetter::HostDriveLetter(char letter, const std::string& folder) : letter_(letter) {
  const char* prefix = std::getenv("WINEPREFIX");
  const std::string hostFolder = HostPathOf(folder);
  // Leaves link_ empty, so the destructor has nothing to remove.
  if (!prefix || hostFolder.empty()) return;
  // Setting bit 0x20 makes the letter lower-case: 'X' (0x58) becomes 'x' (0x78).
  link_ = std::string(prefix) + "/dosdevices/" + static_cast<char>(letter | 0x20) + ":";
  // An old link has to go first, or ln would put the new one inside the folder it points to.
  RunHostProgram("/bin/rm", "-f " + link_, [&] { return !Exists(Root()); });
  mapped_ = RunHostProgram("/bin/ln", "-s " + hostFolder + " " + link_, [&] { return Exists(Root()); });
}

HostDriveLetter::~HostDriveLetter() {
  if (!link_.empty()) RunHostProgram("/bin/rm", "-f " + link_, [&] { return !Exists(Root()); });
}

}  // namespace norvane
