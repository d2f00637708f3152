/*
 * Passes each system tool operation to the free function or Win32 call that does the work on this
 * computer. The methods keep nothing between calls, so they need no particular order. Most results
 * go back unchanged; a few outcomes are translated into an empty optional, a plain false or a
 * SystemToolListError.
 */
#include "systools/live_system_tool_machine.h"

#include <windows.h>

#include "systools/extended_startup.h"
#include "systools/ini_entries.h"
#include "systools/keyboard_filters.h"
#include "systools/service_control.h"
#include "systools/startup_baseline.h"

namespace norvane {

void LiveSystemToolMachine::Load(SystemToolList list, SystemToolLists& lists, const std::function<void()>& pump) {
  LoadSystemToolList(list, lists, pump);
}

std::vector<std::string> LiveSystemToolMachine::CollectExtendedStartupFiles(const std::function<void()>& pump) {
  // The qualifier is needed: inside the class the bare name finds this member, which would then
  // call itself without end. The same holds for the other qualified calls below that share a
  // method's name.
  return norvane::CollectExtendedStartupFiles(pump);
}

std::optional<std::vector<StartupF>> LiveSystemToolMachine::ListStartupBaseline(const std::string& baselineFile) {
  const StartupBaseline file = ReadStartupBaseline(baselineFile);
  // Gives nothing rather than an empty vector, so a caller can tell this case from a baseline that
  // yields no values.
  if (!file.countRead) return std::nullopt;
  return ListStartupValues(file.records);
}

StartupChange LiveSystemToolMachine::ChangeStartupEntry(const std::string& code, const std::string& name, bool enable,
                                                        bool remove) {
  return norvane::ChangeStartupEntry(code, name, enable, remove);
}

bool LiveSystemToolMachine::DeleteStartupFolderFile(const std::string& filePath) {
  // DeleteFileA removes the file outright, not into the Recycle Bin, and the cause of a failure is
  // reduced to false.
  return DeleteFileA(filePath.c_str()) != FALSE;
}

bool LiveSystemToolMachine::RemoveKeyboardFilter(const std::string& name, const std::string& driverPath,
                                                 const std::function<bool()>& confirm) {
  return norvane::RemoveKeyboardFilter(name, driverPath, confirm);
}

void LiveSystemToolMachine::ChangeIniLine(const std::string& file, const std::string& oldLine,
                                          const std::string& newLine) {
  const std::optional<std::string> path = WindowsIniPath(file);
  // The two failures differ in type: no Windows folder is a SystemToolListError, while a file that
  // cannot be read or replaced is an IniFileError from the call below.
  if (!path) throw SystemToolListError(kNoWindowsFolderText);
  norvane::ChangeIniLine(*path, oldLine, newLine);
}

bool LiveSystemToolMachine::StartServiceByKeyName(const std::string& keyName) { return StartServiceByName({}, keyName); }
bool LiveSystemToolMachine::StopServiceByKeyName(const std::string& keyName) { return StopServiceByName({}, keyName); }

bool LiveSystemToolMachine::SetStartTypeByKeyName(const std::string& keyName, std::uint32_t startType) {
  return norvane::SetServiceStartType({}, keyName, startType);
}

StartupValueDeletion LiveSystemToolMachine::DeleteStartupValue(const StartupF& value) {
  return norvane::DeleteStartupValue(value);
}

}  // namespace norvane
