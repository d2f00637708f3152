// The extended startup file list: program files that Windows loads from
// registry places other than the Run keys (shell service objects, Winlogon
// notification packages, shared task schedulers, browser helper objects,
// shell-execute hooks, AppInit_DLLs, uninstall commands). The full report log
// writes one "Clsid " line per entry and the Report Manager one "Clsid" row.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "scan/path_normalisation.h"

namespace norvane {

class ExtendedStartupCollector {
 public:
  // pump processes pending window messages; it runs before each class
  // identifier of the shell service objects and shared task schedulers.
  ExtendedStartupCollector(SystemFolders folders, FilePresence& presence, std::function<void()> pump = {});

  // Clears list and refills it, in the order found, each text at most once.
  // Entries are normally paths of present files; the AppInit_DLLs and
  // uninstall places add their texts untested, the empty text included.
  void Collect(std::vector<std::string>& list);

  // Appends the present file each value of root\keyPath names, when list
  // does not hold it yet.
  void CollectKeyValues(HKEY root, const std::string& keyPath, std::vector<std::string>& list);

 private:
  using List = std::vector<std::string>;
  void CollectClassServers(const std::string& classId, List& list);
  void CollectClassesOfValues(const std::string& keyPath, List& list);
  void CollectClassesOfSubKeys(const std::string& keyPath, List& list);
  void CollectAppInitDlls(List& list);
  void CollectUninstallCommands(List& list);

  SystemFolders folders_;
  FilePresence& presence_;
  std::function<void()> pump_;
};

// The collection against this machine's folders and disk.
std::vector<std::string> CollectExtendedStartupFiles(const std::function<void()>& pump = {});

}  // namespace norvane
