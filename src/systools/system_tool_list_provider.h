// The one owner of the system-tool lists: startup entries, Startup-folder
// entries, services, keyboard filters and ini lines. It reads them from its
// machine and holds what it last read; the Runtime & Process Manager and the
// main window's pages display it, and the file inventory, the report log and
// the Report Manager read it. No window is needed to use it.
#pragma once

#include <functional>
#include <string>

#include "systools/system_tool_lists.h"
#include "systools/system_tool_machine.h"

namespace norvane {

class SystemToolListProvider {
 public:
  explicit SystemToolListProvider(SystemToolMachine& machine) : machine_(machine) {}
  SystemToolListProvider(const SystemToolListProvider&) = delete;
  SystemToolListProvider& operator=(const SystemToolListProvider&) = delete;

  const SystemToolLists& Lists() const { return lists_; }

  // Reads one list again; the others stay. A list that cannot be read stays
  // empty and its error is thrown. pump runs before each service.
  void Reload(SystemToolList list, const std::function<void()>& pump = {});
  // Every list, each on its own: one that cannot be read stays empty and its
  // error's text goes to onError; the others are still read.
  void Reload(const std::function<void(const std::string& error)>& onError = {},
              const std::function<void()>& pump = {});

 private:
  // The Runtime & Process Manager still changes rows in place after its own
  // actions.
  friend class TfrmMain;
  SystemToolLists& Edit() { return lists_; }

  SystemToolMachine& machine_;
  SystemToolLists lists_;
};

}  // namespace norvane
