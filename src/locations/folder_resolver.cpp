/*
 * Turns a FolderKind into a folder path by asking the shell, the registry or the system.
 * FolderResolver puts two layers on top: ResolveFolder prefers a non-empty override, and
 * SystemFolderValue keeps the first outcome of each query in system_, be it a value, an empty text
 * or an error. QueryFolderSystemValue itself remembers nothing, so a caller that goes round the
 * resolver pays for a new lookup at each call.
 */
#include "locations/folder_resolver.h"

// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on

#include <cstring>
#include <stdexcept>

#include "platform/system_info.h"
#include "platform/registry.h"
#include "locations/system_folders.h"

namespace norvane {

namespace {

std::string ShellFolder(int csidl) {
  // The shell allocates the item list, so it is released with CoTaskMemFree on both outcomes of
  // the path conversion. By then the text is already in the local buffer.
  LPITEMIDLIST items = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || items == nullptr) return {};
  char path[MAX_PATH + 1] = {};
  const BOOL ok = SHGetPathFromIDListA(items, path);
  CoTaskMemFree(items);
  return ok ? std::string(path, strnlen(path, sizeof path)) : std::string();
}

std::string MyDocumentsFolder() {
  char path[261] = {};
  // FALSE means the folder is not created when it is absent.
  if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, FALSE)) return {};
  return std::string(path, strnlen(path, sizeof path));
}

std::string TempFolderWithoutBackslash() {
  char path[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(sizeof path, path);
  // GetTempPathA returns the length without the terminator, or the size it needs when the buffer
  // is too small. A result of sizeof path or more therefore means that no usable text was written.
  if (n == 0 || n >= sizeof path) return {};
  std::string folder(path, n);
  // "C:\Temp\" has n = 8 and becomes "C:\Temp".
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::string CommonFilesDir() {
  Registry registry;
  registry.SetRoot(HKEY_LOCAL_MACHINE);
  registry.SetAccess(KEY_READ);   // full access to this key is an administrator's
  if (!registry.OpenKey("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion", false)) return {};
  return registry.ReadString("CommonFilesDir");
}

}  // namespace

std::string QueryFolderSystemValue(FolderKind kind) {
  switch (kind) {
    case FolderKind::WinTemp: return TempFolderWithoutBackslash();
    case FolderKind::CommonFilesFolder: return CommonFilesDir();
    // ShellDesktop and DesktopFolder ask for different shell ids, the desktop as the shell's root
    // and the directory behind it, so the two kinds must stay apart here.
    case FolderKind::ShellDesktop: return ShellFolder(CSIDL_DESKTOP);
    case FolderKind::PersonalFolder: return ShellFolder(CSIDL_PERSONAL);
    case FolderKind::FavoritesFolder: return ShellFolder(CSIDL_FAVORITES);
    case FolderKind::StartupFolder: return ShellFolder(CSIDL_STARTUP);
    case FolderKind::StartmenuFolder: return ShellFolder(CSIDL_STARTMENU);
    case FolderKind::DesktopFolder: return ShellFolder(CSIDL_DESKTOPDIRECTORY);
    case FolderKind::CommonStartmenuFolder: return ShellFolder(CSIDL_COMMON_STARTMENU);
    case FolderKind::CommonStartupFolder: return ShellFolder(CSIDL_COMMON_STARTUP);
    case FolderKind::ProfileFolder: return ShellFolder(CSIDL_PROFILE);
    case FolderKind::CommonProgramsFolder: return ShellFolder(CSIDL_COMMON_PROGRAMS);
    case FolderKind::CommonDesktopdirectoryFolder: return ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    case FolderKind::CommonAppdataFolder: return ShellFolder(CSIDL_COMMON_APPDATA);
    case FolderKind::AppdataFolder: return ShellFolder(CSIDL_APPDATA);
    case FolderKind::TemplatesFolder: return ShellFolder(CSIDL_TEMPLATES);
    case FolderKind::InternetCacheFolder: return ShellFolder(CSIDL_INTERNET_CACHE);
    case FolderKind::CookiesFolder: return ShellFolder(CSIDL_COOKIES);
    case FolderKind::HistoryFolder: return ShellFolder(CSIDL_HISTORY);
    case FolderKind::MyDocuments: return MyDocumentsFolder();
    case FolderKind::root: return DrivePart(WindowsFolder());
    case FolderKind::LocalAppdataFolder: return DrivePart(LocalAppDataFolder());
  }
  return {};
}

std::string QueryCurrentUserName() {
  char name[257] = {};
  DWORD size = sizeof name;
  if (!GetUserNameA(name, &size)) return {};
  return std::string(name, strnlen(name, sizeof name));
}

std::string FolderResolver::ResolveFolder(FolderKind kind) {
  // An empty override counts as none, so overriding a kind with empty text brings its system value
  // back.
  const std::string& chosen = overrides_.Override(kind);
  return chosen.empty() ? SystemFolderValue(kind) : chosen;
}

std::string FolderResolver::SystemFolderValue(FolderKind kind) {
  // The kind's numeric value is the index, so the enumerators must stay within 0 to
  // kFolderKindCount - 1.
  Lookup& lookup = system_[static_cast<int>(kind)];
  if (!lookup.done) {
    try {
      lookup.value = QueryFolderSystemValue(kind);
    } catch (const std::exception& error) {
      lookup.error = error.what();
    }
    // Set after a failure too, so the query is not repeated. The saved message is thrown below as
    // a plain std::runtime_error, at the first use as well as later ones.
    lookup.done = true;
  }
  if (lookup.error) throw std::runtime_error(*lookup.error);
  return lookup.value;
}

std::string FolderResolver::CurrentUserName() {
  // The optional tells "not asked yet" from an empty name, so a failed query is not repeated
  // either.
  if (!userName_) userName_ = QueryCurrentUserName();
  return *userName_;
}

}  // namespace norvane
