/*
 * Lists the filter drivers of the keyboard class key and removes one by writing the whole value
 * again without it. Both ways start with ReadUpperFilters and leave taking the value apart to
 * ListedUpperFilters and UpperFiltersWithout. A removal changes the registry first, scans again,
 * and turns to the driver file only when the name is gone.
 */
#include "systools/keyboard_filters.h"

#include <windows.h>

#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/wow64.h"
#include "systools/command_paths.h"
#include "systools/upper_filters.h"

namespace norvane {
namespace {

std::string SystemDirectory() {
  char path[MAX_PATH + 1] = {};
  const UINT n = GetSystemDirectoryA(path, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

// The value's bytes, or nothing when the class key cannot be opened.
bool ReadUpperFilters(std::string& data) {
  Registry registry;
  registry.SetRoot(HKEY_LOCAL_MACHINE);
  registry.SetAccess(MachineViewAccess(HKEY_LOCAL_MACHINE, KEY_READ));
  if (!registry.OpenKey(kKeyboardClassKey, false)) return false;
  data.assign(kUpperFiltersBufferSize, ' ');
  // data is first the read buffer at full size, then shrinks to the byte count that ReadBinary
  // returns, so no filler blanks reach the code that splits the names.
  data.resize(registry.ReadBinary(kUpperFiltersValue, data.data(), data.size()));
  return true;
}

}  // namespace

std::string KeyboardFilterDriverPath(const std::string& name) {
  const std::string system = SystemDirectory();
  for (const std::string& path : {system + "\\Drivers\\" + name + ".sys", system + "\\" + name + ".sys"}) {
    // Must exist before FileExists runs, so that the test is made while the view is in force. It
    // is built from the path, hence one for each candidate.
    NativeFileView nativeView(path);
    if (FileExists(path)) return path;
  }
  return kDriverFileNotFound;
}

std::vector<KeyboardFilter> ScanKeyboardFilterDrivers() {
  std::vector<KeyboardFilter> filters;
  std::string data;
  if (!ReadUpperFilters(data)) return filters;
  for (const std::string& name : ListedUpperFilters(data)) filters.push_back({name, KeyboardFilterDriverPath(name)});
  return filters;
}

bool RemoveKeyboardFilter(const std::string& name, const std::string& driverPath,
                          const std::function<bool()>& confirm) {
  std::string data;
  if (!ReadUpperFilters(data)) return false;
  const std::string rebuilt = UpperFiltersWithout(data, name);
  Registry writer;
  writer.SetRoot(HKEY_LOCAL_MACHINE);
  writer.SetAccess(MachineViewAccess(HKEY_LOCAL_MACHINE, KEY_WRITE));
  if (!writer.OpenKey(kKeyboardClassKey, false)) return false;
  if (confirm && !confirm()) return false;
  const LONG rc = RegSetValueExA(writer.CurrentKey(), kUpperFiltersValue, 0, REG_MULTI_SZ,
                                 reinterpret_cast<const BYTE*>(rebuilt.data()), static_cast<DWORD>(rebuilt.size()));
  // Leaving here means the value was not rewritten, and the driver file has not been touched
  // either.
  if (rc != ERROR_SUCCESS) throw RegistryError("Failed to set data for 'UpperFilters'", kUpperFiltersValue, rc);
  writer.CloseKey();
  // While the name is still listed its file stays where it is: renaming it would leave the
  // keyboard stack with a filter that Windows cannot load. The result is true all the same,
  // because the value was written.
  for (const KeyboardFilter& filter : ScanKeyboardFilterDrivers())
    if (filter.name == name) return true;
  // A row without a driver file says "File not found": only a real driver
  // file is renamed, never a file of that name in the current folder.
  NativeFileView nativeView(driverPath);
  if (IsFullPath(driverPath) && FileExists(driverPath)) MoveFileA(driverPath.c_str(), (driverPath + ".del").c_str());
  return true;
}

}  // namespace norvane
