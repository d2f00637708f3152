// A machine of tables for the system-tool list provider: each list is what the
// table holds, a list named in unreadable fails to load, each change answers
// what its field says, and every call is written down in calls.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "systools/ini_entries.h"
#include "systools/system_tool_machine.h"

namespace norvane {

// A removed keyboard filter and a changed ini line are edited into machine, so a later Load shows
// them. Startup entry, file and service changes only answer and leave machine as it was, so a test
// that needs their effect after a reload edits machine itself.
class FakeSystemToolMachine : public SystemToolMachine {
 public:
  void Load(SystemToolList list, SystemToolLists& lists, const std::function<void()>& pump) override {
    // The list appears as the number of its enum value, so changing the values of SystemToolList
    // changes the text found in calls.
    calls.push_back("load " + std::to_string(static_cast<int>(list)));
    // The pump runs before anything is cleared, so a callback still sees the rows of the earlier
    // load.
    if (pump) pump();
    // Clearing comes before the unreadable check: a list that fails to load ends up empty instead
    // of keeping old rows, and the other lists are not touched.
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
  std::vector<std::string> CollectExtendedStartupFiles(const std::function<void()>& pump) override {
    calls.push_back("collect");
    if (pump) pump();
    return machine.extendedStartupFiles;
  }
  std::optional<std::vector<StartupF>> ListStartupBaseline(const std::string& baselineFile) override {
    calls.push_back("baseline " + baselineFile);
    // No value means the baseline could not be read, which differs from an empty baseline. The
    // file name is only written down, not opened.
    if (!baselineCountReadable) return std::nullopt;
    return machine.startupBaseline;
  }
  StartupChange ChangeStartupEntry(const std::string& code, const std::string& name, bool enable,
                                   bool remove) override {
    // remove wins over enable: code "CU" and name "Agent" with both flags set give "remove CU
    // Agent".
    calls.push_back(std::string(remove ? "remove " : enable ? "enable " : "disable ") + code + " " + name);
    return startupChange;
  }
  bool DeleteStartupFolderFile(const std::string& filePath) override {
    calls.push_back("delete " + filePath);
    return fileDeletes;
  }
  bool RemoveKeyboardFilter(const std::string& name, const std::string& driverPath,
                            const std::function<bool()>& confirm) override {
    calls.push_back("filter " + name + " " + driverPath);
    // The call is already in calls here, so a refused removal is recorded too. confirm is called
    // without a null check and must hold a function.
    if (!confirm()) return false;
    machine.keyboardFilters.clear();
    return true;
  }
  void ChangeIniLine(const std::string& file, const std::string& oldLine, const std::string& newLine) override {
    calls.push_back("ini " + file + " " + oldLine + " > " + newLine);
    // Throws before the table is touched, so a failed write leaves the lines as they were.
    if (iniUnwritable) throw IniFileError("cannot write " + file);
    // A file name other than kSystemIni, compared exactly, selects the Win.ini table.
    std::vector<IniStartupLine>& lines = file == kSystemIni ? machine.systemIni : machine.winIni;
    // Every copy of oldLine is replaced. Changing "run=a" to ";run=a" makes the row inactive; the
    // test for an empty text keeps newLine[0] from being read on one.
    for (IniStartupLine& line : lines)
      if (line.line == oldLine) line = {newLine, newLine.empty() || newLine[0] != ';'};
  }
  bool StartServiceByKeyName(const std::string& keyName) override {
    calls.push_back("start " + keyName);
    return serviceActions;
  }
  bool StopServiceByKeyName(const std::string& keyName) override {
    calls.push_back("stop " + keyName);
    // A key name in unstoppable fails only here; starting that service and setting its start type
    // still follow serviceActions.
    return serviceActions && !unstoppable.count(keyName);
  }
  bool SetStartTypeByKeyName(const std::string& keyName, std::uint32_t startType) override {
    calls.push_back("start type " + keyName + " " + std::to_string(startType));
    return serviceActions;
  }
  StartupValueDeletion DeleteStartupValue(const StartupF& value) override {
    calls.push_back("delete value " + value.keyPath + "\\" + value.valueName);
    return StartupValueDeletion::Deleted;
  }

  // What the machine holds now.
  SystemToolLists machine;
  std::set<SystemToolList> unreadable;
  bool baselineCountReadable = true;
  StartupChange startupChange = StartupChange::Done;
  bool fileDeletes = true;
  bool iniUnwritable = false;
  bool serviceActions = true;
  std::set<std::string> unstoppable;
  std::vector<std::string> calls;
};

}  // namespace norvane
