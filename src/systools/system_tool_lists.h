// The system-tool lists as data: what the system-tool list provider last read
// from the machine. The file inventory, the full report log and the Report
// Manager read these lists rather than the list views that show them. The
// loader reads them without a window, so nvscan's inventory comes from the
// same places as the window's.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "systools/ini_lines.h"
#include "systools/keyboard_filters.h"
#include "systools/service_rules.h"
#include "systools/startup_baseline_file.h"
#include "systools/startup_entries.h"

namespace norvane {

struct SystemToolLists {
  // Rows of the startup page, in list order; a removed row leaves its list.
  std::vector<StartupRegistryEntry> startupRegistry;
  std::vector<StartupFolderEntry> startupFolders;
  // The last service listing that both service views show; empty when the
  // service manager could not be asked.
  std::vector<ServiceRow> services;
  std::vector<KeyboardFilter> keyboardFilters;
  std::vector<IniStartupLine> systemIni;
  std::vector<IniStartupLine> winIni;
  // The extended startup file list: shell extensions, browser helper objects,
  // AppInit_DLLs and the like, in the order found (an entry may be empty).
  std::vector<std::string> extendedStartupFiles;
  // The string values of the "RegBase.rgk" keys, as the startup page lists them.
  std::vector<StartupF> startupBaseline;
};

enum class SystemToolList { StartupRegistry, StartupFolders, KeyboardFilters, SystemIni, WinIni, Services };

// The lists the Runtime & Process Manager shows, in the order it loads them.
// The extended startup files and the startup baseline have loads of their own.
inline constexpr SystemToolList kEverySystemToolList[] = {
    SystemToolList::StartupRegistry, SystemToolList::StartupFolders, SystemToolList::KeyboardFilters,
    SystemToolList::SystemIni,       SystemToolList::WinIni,         SystemToolList::Services};

// A list that could not be read for a reason of its own (no Windows folder, no
// service manager); the reasons of the registry and of files have their own
// error types.
class SystemToolListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kNoServiceListText = "Can not get Service List!";
inline constexpr const char* kNoWindowsFolderText = "Error get Windows Dir!";
// The one row an empty list shows, without sub-items.
inline constexpr const char* kNoStartupProgramText = "No startup program found!";
inline constexpr const char* kNoKeyboardFilterText = "No Keyboard Filter driver found!";
inline constexpr const char* kNoIniLineText = "No additional driver found!";

// Reads one list from the machine into its place in lists, which is emptied
// first; the other lists stay as they are. pump runs before each service. A
// list that cannot be read stays empty and its error is thrown. On the
// Windows 9x family the service list is empty.
void LoadSystemToolList(SystemToolList list, SystemToolLists& lists, const std::function<void()>& pump = {});

}  // namespace norvane
