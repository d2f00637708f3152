#include "locations/system_folders.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/registry.h"

namespace norvane {

namespace {

using FolderQuery = UINT(WINAPI*)(LPSTR, UINT);

std::string AskFolder(FolderQuery query) {
  std::vector<char> buffer(2048, '\0');
  const UINT n = query(buffer.data(), static_cast<UINT>(buffer.size()));
  if (n == 0 || n >= buffer.size()) return {};
  std::string folder(buffer.data(), strnlen(buffer.data(), n));
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();   // a Windows installed at a drive's root
  return folder;
}

}  // namespace

std::string WindowsFolder() { return AskFolder(GetWindowsDirectoryA); }
std::string SystemFolder() { return AskFolder(GetSystemDirectoryA); }

std::string ProgramFilesFolder() {
  Registry registry;
  registry.SetRoot(HKEY_LOCAL_MACHINE);
  // Read access only: full access to HKEY_LOCAL_MACHINE is refused to users
  // without administrator rights, which would hide the folder from them.
  registry.SetAccess(KEY_READ);
  if (!registry.OpenKey("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion", false)) return {};
  try {
    return registry.ReadString("ProgramFilesDir");
  } catch (const RegistryError&) {
    return {};
  }
}

SystemFolders QuerySystemFolders() { return {WindowsFolder(), SystemFolder(), ProgramFilesFolder()}; }

}  // namespace norvane
