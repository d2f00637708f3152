// What the Runtime & Process Manager last read from the machine, as data: the
// file inventory, the full report log and the Report Manager read these lists
// rather than the list views that show them.
#pragma once

#include <string>
#include <vector>

#include "systools/ini_lines.h"
#include "systools/keyboard_filters.h"
#include "systools/service_rules.h"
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
};

}  // namespace norvane
