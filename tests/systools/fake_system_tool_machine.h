// A machine of tables for the system-tool list provider: each list is what the
// table holds, a list named in unreadable fails to load, and every change is
// written down in calls.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "systools/system_tool_machine.h"

namespace norvane {

class FakeSystemToolMachine : public SystemToolMachine {
 public:
  void Load(SystemToolList list, SystemToolLists& lists, const std::function<void()>& pump) override {
    calls.push_back("load " + std::to_string(static_cast<int>(list)));
    if (pump) pump();
    switch (list) {
      case SystemToolList::StartupRegistry: lists.startupRegistry.clear(); break;
      case SystemToolList::StartupFolders: lists.startupFolders.clear(); break;
      case SystemToolList::KeyboardFilters: lists.keyboardFilters.clear(); break;
      case SystemToolList::SystemIni: lists.systemIni.clear(); break;
      case SystemToolList::WinIni: lists.winIni.clear(); break;
      case SystemToolList::Services: lists.services.clear(); break;
    }
    if (unreadable.count(list)) throw SystemToolListError("cannot read list " + std::to_string(static_cast<int>(list)));
    switch (list) {
      case SystemToolList::StartupRegistry: lists.startupRegistry = machine.startupRegistry; break;
      case SystemToolList::StartupFolders: lists.startupFolders = machine.startupFolders; break;
      case SystemToolList::KeyboardFilters: lists.keyboardFilters = machine.keyboardFilters; break;
      case SystemToolList::SystemIni: lists.systemIni = machine.systemIni; break;
      case SystemToolList::WinIni: lists.winIni = machine.winIni; break;
      case SystemToolList::Services: lists.services = machine.services; break;
    }
  }

  // What the machine holds now.
  SystemToolLists machine;
  std::set<SystemToolList> unreadable;
  std::vector<std::string> calls;
};

}  // namespace norvane
