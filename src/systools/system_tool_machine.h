// What the system-tool list provider asks of the machine: reading its lists and
// changing the places they show. LiveSystemToolMachine answers from this
// machine's registry, files and service manager; tests give a machine of tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "systools/startup_baseline_file.h"
#include "systools/startup_entries.h"
#include "systools/system_tool_lists.h"

namespace norvane {

class SystemToolMachine {
 public:
  virtual ~SystemToolMachine() = default;

  // Reads one list into its place in lists, as LoadSystemToolList does: the
  // list is emptied first, and one that cannot be read stays empty and its
  // error is thrown.
  virtual void Load(SystemToolList list, SystemToolLists& lists, const std::function<void()>& pump) = 0;
  // The extended startup files, in the order found, each text once.
  virtual std::vector<std::string> CollectExtendedStartupFiles(const std::function<void()>& pump) = 0;
  // The string values of the keys the baseline file lists; nothing when the
  // file's record count cannot be read.
  virtual std::optional<std::vector<StartupF>> ListStartupBaseline(const std::string& baselineFile) = 0;

  // See ChangeStartupEntry.
  virtual StartupChange ChangeStartupEntry(const std::string& code, const std::string& name, bool enable,
                                           bool remove) = 0;
  // Deletes the entry's own file in its Startup folder; true when it went.
  virtual bool DeleteStartupFolderFile(const std::string& filePath) = 0;
  // See RemoveKeyboardFilter: true when the value was rewritten.
  virtual bool RemoveKeyboardFilter(const std::string& name, const std::string& driverPath,
                                    const std::function<bool()>& confirm) = 0;
  // Rewrites "System.ini" or "Win.ini" (file) with oldLine replaced: a
  // SystemToolListError without a Windows folder, an IniFileError when the
  // file cannot be rewritten.
  virtual void ChangeIniLine(const std::string& file, const std::string& oldLine, const std::string& newLine) = 0;
  // True when the service ends running (stopped); see StartServiceByName.
  virtual bool StartServiceByKeyName(const std::string& keyName) = 0;
  virtual bool StopServiceByKeyName(const std::string& keyName) = 0;
  virtual bool SetStartTypeByKeyName(const std::string& keyName, std::uint32_t startType) = 0;
  // See DeleteStartupValue.
  virtual StartupValueDeletion DeleteStartupValue(const StartupF& value) = 0;
};

}  // namespace norvane
