// The file inventory's sources that come from the system tools: Startup-folder
// commands ("Startup "), service programs ("Service "), "System.ini" lines
// ("System.ini ") and the extended startup file list ("Clsid "). Each reads the
// lists when the inventory is built, so it sees the latest refresh.
#pragma once

#include <string>
#include <vector>

#include "base/message_texts.h"
#include "scan/inventory_builder.h"
#include "systools/startup_baseline_inventory.h"
#include "systools/system_tool_lists.h"

namespace norvane {

// What a source reads: one text per row, in row order.
enum class SystemToolTexts {
  StartupFolderCommands,   // each Startup-folder row's command
  ServicePaths,            // each service row's path (sub-item 0)
  SystemIniLines,          // each "System.ini" line
};

// Adds kind + the normalised path of each text that names a present file;
// texts that name none add nothing. kind is the line's kind word: the message
// texts "Startup " and "Service ", or kInventorySystemIniKind.
class SystemToolInventorySource : public InventorySource {
 public:
  SystemToolInventorySource(const SystemToolLists& lists, SystemToolTexts texts, std::string kind)
      : lists_(lists), texts_(texts), kind_(std::move(kind)) {}
  void AddLines(FileInventory& inventory, const InventoryProgress& progress) override;

 private:
  std::vector<std::string> Texts() const;

  const SystemToolLists& lists_;
  SystemToolTexts texts_;
  std::string kind_;
};

// Collects the extended startup files into files (the program-wide list, which
// the Report Manager shows too), then adds "Clsid " + each non-empty entry.
class ExtendedStartupInventorySource : public InventorySource {
 public:
  explicit ExtendedStartupInventorySource(std::vector<std::string>& files) : files_(files) {}
  void AddLines(FileInventory& inventory, const InventoryProgress& progress) override;

 private:
  std::vector<std::string>& files_;
};

// The inventory's sources after the running processes, in their order: the
// startup baseline's values ("RegRun "), then the Startup folders, services
// and "System.ini" lines of lists, then the extended startup files ("Clsid "),
// which refill extendedStartupFiles. The main window and nvscan both build
// their inventories from these. Each reads its list when the inventory is
// built; the kind words "Startup " and "Service " are taken from texts now.
class AutostartInventorySources {
 public:
  AutostartInventorySources(const std::vector<StartupF>& baseline, const SystemToolLists& lists,
                            std::vector<std::string>& extendedStartupFiles, const MessageTexts& texts);
  std::vector<InventorySource*> All();

 private:
  StartupBaselineInventorySource regRun_;
  SystemToolInventorySource startup_;
  SystemToolInventorySource service_;
  SystemToolInventorySource systemIni_;
  ExtendedStartupInventorySource clsid_;
};

}  // namespace norvane
