// What the system-tool list provider asks of the machine: reading its lists.
// LiveSystemToolMachine answers from this machine's registry, files and
// service manager; tests give a machine of tables.
#pragma once

#include <functional>

#include "systools/system_tool_lists.h"

namespace norvane {

class SystemToolMachine {
 public:
  virtual ~SystemToolMachine() = default;

  // Reads one list into its place in lists, as LoadSystemToolList does: the
  // list is emptied first, and one that cannot be read stays empty and its
  // error is thrown.
  virtual void Load(SystemToolList list, SystemToolLists& lists, const std::function<void()>& pump) = 0;
};

}  // namespace norvane
