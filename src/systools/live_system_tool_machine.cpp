#include "systools/live_system_tool_machine.h"

namespace norvane {

void LiveSystemToolMachine::Load(SystemToolList list, SystemToolLists& lists, const std::function<void()>& pump) {
  LoadSystemToolList(list, lists, pump);
}

}  // namespace norvane
