/*
 * Builds one list of file paths and command texts from several registry places, holding each text
 * once. CollectExtendedStartupFiles ties a collector to the machine's folders and disk; Collect
 * then runs the places one after another on the same list, so the order of its calls is the order
 * of the entries. Class identifiers go through CollectClassServers to their server keys and end,
 * like plain file values, in CollectKeyValues, which tests a path for presence before adding it.
 * The AppInit_DLLs and uninstall steps add their texts without that test.
 */
#include "systools/extended_startup.h"

#include <algorithm>
#include <exception>

#include "platform/registry.h"
#include "platform/wow64.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "locations/system_folders.h"
#include "systools/command_paths.h"

namespace norvane {
namespace {

constexpr const char* kWindowsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

// Opened read-only: nothing here writes, and a user without rights to write
// under HKEY_LOCAL_MACHINE can still read it.
bool OpenForReading(Registry& registry, HKEY root, const std::string& path) {
  registry.SetRoot(root);
  registry.SetAccess(MachineViewAccess(root, KEY_READ));
  return registry.OpenKey(path, false);
}

// The lists are short: a search per text costs less than keeping an index.
void AddOnce(const std::string& text, std::vector<std::string>& list) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// Values of other types count as the empty text.
std::string ReadStringOrEmpty(const Registry& registry, const std::string& name) {
  // Only a RegistryError becomes the empty text; other exceptions still reach the caller.
  try {
    return registry.ReadString(name);
  } catch (const RegistryError&) {
    return {};
  }
}

}  // namespace

// presence is kept by reference and must outlive the collector. An empty pump is allowed, because
// it is tested before each call.
ExtendedStartupCollector::ExtendedStartupCollector(SystemFolders folders, FilePresence& presence,
                                                   std::function<void()> pump)
    : folders_(std::move(folders)), presence_(presence), pump_(std::move(pump)) {}


void ExtendedStartupCollector::Collect(std::vector<std::string>& list) {
  list.clear();
  // Tries every value of this key as a single path. CollectAppInitDlls reads the same key again
  // later to split one value into fields; AddOnce keeps a path that both steps find from appearing
  // twice.
  CollectKeyValues(HKEY_LOCAL_MACHINE, kWindowsKey, list);
  CollectClassesOfValues("Software\\Microsoft\\Windows\\CurrentVersion\\ShellServiceObjectDelayLoad", list);
  {
    const std::string notify = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Notify";
    Registry registry;
    std::vector<std::string> names;
    // If the key cannot be opened, names stays empty and the loop below does nothing.
    if (OpenForReading(registry, HKEY_LOCAL_MACHINE, notify)) registry.GetKeyNames(names);
    for (const std::string& name : names) {
      try {
        // Every value of the package's key is tried, whatever its name; those that name no present
        // file drop out in CollectKeyValues.
        CollectKeyValues(HKEY_LOCAL_MACHINE, notify + "\\" + name, list);
      } catch (const std::exception&) {
        // One unreadable package skips that package only.
      }
    }
  }
  const std::string explorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
  CollectClassesOfValues(explorer + "SharedTaskScheduler", list);
  CollectClassesOfSubKeys(explorer + "Browser Helper Objects", list);
  CollectClassesOfSubKeys(explorer + "ShellExecuteHooks", list);
  CollectAppInitDlls(list);
  CollectUninstallCommands(list);
}

void ExtendedStartupCollector::CollectKeyValues(HKEY root, const std::string& keyPath, List& list) {
  Registry registry;
  if (!OpenForReading(registry, root, keyPath)) return;
  std::vector<std::string> names;
  registry.GetValueNames(names);
  for (const std::string& name : names) {
    const std::string text = ReadStringOrEmpty(registry, name);
    if (text.empty()) continue;   // names no file
    const std::string path = NormalisePath(text, folders_, presence_);
    if (!path.empty() && presence_.IsPresent(path)) AddOnce(path, list);
  }
}

void ExtendedStartupCollector::CollectClassServers(const std::string& classId, List& list) {
  // A class may have a DLL server, a program server, both or neither. Both keys are tried without
  // a check, since CollectKeyValues returns at once when a key cannot be opened. Other values of
  // the key, such as ThreadingModel, are read too and drop out unless they lead to a present file.
  CollectKeyValues(HKEY_CLASSES_ROOT, "CLSID\\" + classId + "\\InProcServer32", list);
  CollectKeyValues(HKEY_CLASSES_ROOT, "CLSID\\" + classId + "\\LocalServer32", list);
}

void ExtendedStartupCollector::CollectClassesOfValues(const std::string& keyPath, List& list) {
  Registry registry;
  if (!OpenForReading(registry, HKEY_LOCAL_MACHINE, keyPath)) return;
  std::vector<std::string> names;
  registry.GetValueNames(names);
  // Shell service objects name their class in the data; shared task
  // schedulers in the value name.
  const bool classInData = EndsWith(keyPath, "ShellServiceObjectDelayLoad");
  for (const std::string& name : names) {
    // Outside the try on purpose of control flow: an exception from the pump ends the whole
    // collection instead of passing for an unreadable entry.
    if (pump_) pump_();
    try {
      // A value named {A} with the data {B} leads to CLSID\{B} under ShellServiceObjectDelayLoad,
      // but to CLSID\{A} under SharedTaskScheduler, where the data is not read at all.
      CollectClassServers(classInData ? registry.ReadString(name) : name, list);
    } catch (const std::exception&) {
      // An unreadable entry skips that entry only.
    }
  }
}

void ExtendedStartupCollector::CollectClassesOfSubKeys(const std::string& keyPath, List& list) {
  Registry registry;
  if (!OpenForReading(registry, HKEY_LOCAL_MACHINE, keyPath)) return;
  std::vector<std::string> names;
  registry.GetKeyNames(names);
  for (const std::string& name : names) {
    try {
      // The subkey's name is the class identifier itself, so the subkey is never opened. A failure
      // in one class leaves the rest to be tried.
      CollectClassServers(name, list);
    } catch (const std::exception&) {
    }
  }
}

void ExtendedStartupCollector::CollectAppInitDlls(List& list) {
  Registry registry;
  if (!OpenForReading(registry, HKEY_LOCAL_MACHINE, kWindowsKey)) return;
  if (!registry.ValueExists("AppInit_DLLs")) return;
  std::vector<std::string> fields;
  SplitCommaList(ReadStringOrEmpty(registry, "AppInit_DLLs"), fields);
  for (const std::string& field : fields) {
    const std::string path = field.empty() ? std::string() : NormalisePath(field, folders_, presence_);
    // A field that normalises to nothing is listed as its raw text, so it stays visible instead of
    // vanishing.
    AddOnce(path.empty() ? field : path, list);
  }
}

void ExtendedStartupCollector::CollectUninstallCommands(List& list) {
  const std::string uninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  Registry registry;
  if (!OpenForReading(registry, HKEY_CURRENT_USER, uninstall)) return;
  std::vector<std::string> names;
  registry.GetKeyNames(names);
  for (const std::string& name : names) {
    Registry entry;
    // An entry without a command (or one that cannot be opened) adds the empty text.
    const bool open = OpenForReading(entry, HKEY_CURRENT_USER, uninstall + "\\" + name);
    const std::string command =
        open && entry.ValueExists("UninstallString") ? ReadStringOrEmpty(entry, "UninstallString") : std::string();
    AddOnce(RemoveAll(command, "\""), list);
  }
}

std::vector<std::string> CollectExtendedStartupFiles(const std::function<void()>& pump) {
  SystemFilePresence disk;
  // Declared before the collector, which refers to it, so it is destroyed after it. Each call
  // starts with a new memo.
  MemoFilePresence presence(disk);
  ExtendedStartupCollector collector(QuerySystemFolders(), presence, pump);
  std::vector<std::string> list;
  collector.Collect(list);
  return list;
}

}  // namespace norvane
