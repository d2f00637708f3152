/*
 * Collects the folders that must not be touched on this machine and answers whether a path falls
 * under their rules. QueryProtectedFolders reads the registry, the profile folder and the
 * program's own location; ThisMachineProtectedPlaces keeps the result for the life of the process.
 * The two "Here" functions put a path to those rules as given and, if that fails and it may be a
 * short name, once more in its long form.
 */
#include "scan/machine_protected_places.h"

#include <windows.h>

#include <vector>

#include "locations/folder_resolver.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "base/path_text.h"
#include "locations/system_folders.h"

namespace norvane {

namespace {

// "ProgramFilesDir" and, on 64-bit Windows, its 32-bit and 64-bit twins.
std::vector<std::string> ProgramFilesFolders() {
  std::vector<std::string> folders;
  Registry registry;
  registry.SetRoot(HKEY_LOCAL_MACHINE);
  registry.SetAccess(KEY_READ);
  if (!registry.OpenKey("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion", false)) return folders;
  for (const char* name : {"ProgramFilesDir", "ProgramFilesDir (x86)", "ProgramW6432Dir"}) {
    // The try block sits inside the loop so that one unreadable value costs only itself and the
    // remaining names are still read. Two names may yield the same folder, which then stands in
    // the list twice.
    try {
      if (registry.ValueExists(name)) folders.push_back(registry.ReadString(name));
    } catch (const RegistryError&) {
    }
  }
  return folders;
}

// The current user's profile and every other profile beside it.
std::vector<std::string> ProfileFolders() {
  std::vector<std::string> profiles;
  std::string own = QueryFolderSystemValue(FolderKind::ProfileFolder);
  while (!own.empty() && own.back() == '\\') own.pop_back();
  if (own.empty()) return profiles;
  // Added before the listing, so the user's own profile is covered even when the parent folder
  // cannot be read. The listing normally meets it again, and the repeat is kept.
  profiles.push_back(own);
  const std::string parent = FolderOf(own);
  // FolderOf keeps the trailing backslash: "C:\Users\ann" gives "C:\Users\", nine characters,
  // while "C:\ann" gives "C:\", which is three and stops here.
  if (parent.size() <= 3) return profiles;  // a profile at a drive's root has no profiles folder
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((parent + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return profiles;
  do {
    const std::string name = entry.cFileName;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..") {
      profiles.push_back(parent + name);
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return profiles;
}

std::string LongPathOf(const std::string& path) {
  std::vector<char> buffer(32768, '\0');
  const DWORD n = GetLongPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  // The call returns 0 on failure and the needed size when the buffer is too small. Both become an
  // empty text, which HoldsForLongForm takes as "no long form".
  return n == 0 || n >= buffer.size() ? std::string() : std::string(buffer.data(), n);
}

// Only a name with "~" can be a short name worth asking the system about.
template <typename Rule>
bool HoldsForLongForm(const std::string& path, Rule rule) {
  // The path as given is tried first, so a match needs no system call and does not depend on the
  // file being there.
  if (rule(path)) return true;
  if (path.find('~') == std::string::npos) return false;
  const std::string longPath = LongPathOf(path);
  return !longPath.empty() && rule(longPath);
}

}  // namespace

ProtectedFolders QueryProtectedFolders() {
  ProtectedFolders folders;
  folders.windows = WindowsFolder();
  folders.system = SystemFolder();
  folders.programFiles = ProgramFilesFolders();
  folders.profiles = ProfileFolders();
  folders.programFolder = ProgramFolder();
  return folders;
}

const ProtectedPlaces& ThisMachineProtectedPlaces() {
  // Initialised by the first call, which therefore bears the registry and folder reads. A profile
  // created later is not noticed until the program is started again.
  static const ProtectedPlaces places(QueryProtectedFolders());
  return places;
}

bool IsProtectedFileHere(const std::string& path) {
  const ProtectedPlaces& places = ThisMachineProtectedPlaces();
  return HoldsForLongForm(path, [&](const std::string& p) { return places.IsProtectedFile(p); });
}

bool IsProtectedFolderHere(const std::string& path) {
  const ProtectedPlaces& places = ThisMachineProtectedPlaces();
  return HoldsForLongForm(path, [&](const std::string& p) { return places.IsProtectedFolder(p); });
}

}  // namespace norvane
