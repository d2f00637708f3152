// The system-tool machine of this computer: the registry, the Startup folders,
// the ini files of the Windows folder and the service manager.
#pragma once

#include "systools/system_tool_machine.h"

namespace norvane {

class LiveSystemToolMachine : public SystemToolMachine {
 public:
  void Load(SystemToolList list, SystemToolLists& lists, const std::function<void()>& pump) override;
};

}  // namespace norvane
