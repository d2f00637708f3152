#include "systools/system_tool_list_provider.h"

#include <exception>

namespace norvane {

void SystemToolListProvider::Reload(SystemToolList list, const std::function<void()>& pump) {
  machine_.Load(list, lists_, pump);
}

void SystemToolListProvider::Reload(const std::function<void(const std::string& error)>& onError,
                                    const std::function<void()>& pump) {
  for (SystemToolList list : kEverySystemToolList) {
    try {
      Reload(list, pump);
    } catch (const std::exception& e) {
      if (onError) onError(e.what());
    }
  }
}

}  // namespace norvane
