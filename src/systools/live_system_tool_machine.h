// The system-tool machine of this computer: the registry, the Startup folders,
// the ini files of the Windows folder and the service manager.
#pragma once

#include "systools/system_tool_machine.h"

namespace norvane {

// Lets code written against SystemToolMachine work on the real computer. It declares no fields,
// and its changes act on the registry, files and services directly, with no step to undo them
// here.
class LiveSystemToolMachine : public SystemToolMachine {
 public:
  void Load(SystemToolList list, SystemToolLists& lists, const std::function<void()>& pump) override;
  std::vector<std::string> CollectExtendedStartupFiles(const std::function<void()>& pump) override;
  // An empty optional means that the baseline's count was not read.
  std::optional<std::vector<StartupF>> ListStartupBaseline(const std::string& baselineFile) override;
  StartupChange ChangeStartupEntry(const std::string& code, const std::string& name, bool enable,
                                   bool remove) override;
  bool DeleteStartupFolderFile(const std::string& filePath) override;
  // False covers a key that cannot be opened as well as a refusal by confirm; a failed write is
  // thrown as a RegistryError.
  bool RemoveKeyboardFilter(const std::string& name, const std::string& driverPath,
                            const std::function<bool()>& confirm) override;
  // file is a bare name such as kSystemIni, which is looked up in the Windows folder, not a path.
  void ChangeIniLine(const std::string& file, const std::string& oldLine, const std::string& newLine) override;
  bool StartServiceByKeyName(const std::string& keyName) override;
  bool StopServiceByKeyName(const std::string& keyName) override;
  bool SetStartTypeByKeyName(const std::string& keyName, std::uint32_t startType) override;
  StartupValueDeletion DeleteStartupValue(const StartupF& value) override;
};

}  // namespace norvane
