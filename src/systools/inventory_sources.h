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
#include "systools/system_tool_list_provider.h"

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

// Has the provider collect the extended startup files again (its list, which
// the Report Manager shows too), then adds "Clsid " + each non-empty entry.
class ExtendedStartupInventorySource : public InventorySource {
 public:
  explicit ExtendedStartupInventorySource(SystemToolListProvider& provider) : provider_(provider) {}
  void AddLines(FileInventory& inventory, const InventoryProgress& progress) override;

 private:
  SystemToolListProvider& provider_;
};

// Adds no line: has the provider read every list that no one has needed yet,
// so that the sources after it do not take an unread list for an empty one.
class UnreadListsSource : public InventorySource {
 public:
  explicit UnreadListsSource(SystemToolListProvider& provider) : provider_(provider) {}
  void AddLines(FileInventory&, const InventoryProgress& progress) override { provider_.ReadUnread({}, progress.pump); }

 private:
  SystemToolListProvider& provider_;
};

// The inventory's sources after the running processes, in their order: the
// provider's startup baseline values ("RegRun "), then its Startup folders,
// services and "System.ini" lines, then the extended startup files ("Clsid "),
// which it collects again. The main window and nvscan both build their
// inventories from these. A list not read yet is read first; each reads its
// list when the inventory is built; the
// kind words "Startup " and "Service " are taken from texts now.
class AutostartInventorySources {
 public:
  AutostartInventorySources(SystemToolListProvider& provider, const MessageTexts& texts);
  std::vector<InventorySource*> All();

 private:
  UnreadListsSource unread_;
  StartupBaselineInventorySource regRun_;
  SystemToolInventorySource startup_;
  SystemToolInventorySource service_;
  SystemToolInventorySource systemIni_;
  ExtendedStartupInventorySource clsid_;
};

}  // namespace norvane
