/*
 * Fills one field of the shared lists per call, choosing the reader by list kind. Each case
 * empties its field before calling the reader, so when the reader throws, the assignment never
 * happens and the field is left empty rather than stale. Both ini kinds go through one helper,
 * which needs the Windows folder before it can scan.
 */
#include "systools/system_tool_lists.h"

#include <optional>

#include "systools/ini_entries.h"
#include "systools/service_control.h"

namespace norvane {
namespace {

std::vector<IniStartupLine> IniLines(const char* file) {
  const std::optional<std::string> path = WindowsIniPath(file);
  if (!path) throw SystemToolListError(kNoWindowsFolderText);
  return ScanIniFile(*path);
}

}  // namespace

void LoadSystemToolList(SystemToolList list, SystemToolLists& lists, const std::function<void()>& pump) {
  switch (list) {
    case SystemToolList::StartupRegistry:
      lists.startupRegistry.clear();
      lists.startupRegistry = LoadRegistryStartupEntries();
      break;
    case SystemToolList::StartupFolders:
      lists.startupFolders.clear();
      lists.startupFolders = LoadStartupFolderEntries();
      break;
    case SystemToolList::KeyboardFilters:
      lists.keyboardFilters.clear();
      lists.keyboardFilters = ScanKeyboardFilterDrivers();
      break;
    case SystemToolList::SystemIni:
      lists.systemIni.clear();
      lists.systemIni = IniLines(kSystemIni);
      break;
    case SystemToolList::WinIni:
      lists.winIni.clear();
      lists.winIni = IniLines(kWinIni);
      break;
    case SystemToolList::Services: {
      lists.services.clear();
      if (IsWindows9xFamily()) break;
      // Rows gather in a local, so a listing that fails partway leaves none behind; the list stays
      // empty while pump runs.
      std::vector<ServiceRow> rows;
      if (!ListServices({}, SERVICE_WIN32, SERVICE_STATE_ALL, rows, pump)) throw SystemToolListError(kNoServiceListText);
      lists.services = std::move(rows);
      break;
    }
  }
}

}  // namespace norvane
