#include "systools/inventory_sources.h"

#include "scan/file_tests.h"
#include "scan/system_folders.h"
#include "systools/extended_startup.h"

namespace norvane {
namespace {

void AddFileLine(FileInventory& inventory, const InventoryProgress& progress, const std::string& kind,
                 const std::string& path) {
  inventory.Add(FileInventory::Line(kind, path, FileMd5Text(path), FileSize(path)));
  if (progress.showPath) progress.showPath(path);
}

}  // namespace

std::vector<std::string> SystemToolInventorySource::Texts() const {
  std::vector<std::string> texts;
  switch (texts_) {
    case SystemToolTexts::StartupFolderCommands:
      for (const StartupFolderEntry& entry : lists_.startupFolders) texts.push_back(entry.command);
      break;
    case SystemToolTexts::ServicePaths:
      for (const ServiceRow& row : lists_.services) texts.push_back(row.SubItem(ServiceRow::kPath));
      break;
    case SystemToolTexts::SystemIniLines:
      for (const IniStartupLine& line : lists_.systemIni) texts.push_back(line.line);
      break;
  }
  return texts;
}

void SystemToolInventorySource::AddLines(FileInventory& inventory, const InventoryProgress& progress) {
  SystemFilePresence disk;
  MemoFilePresence presence(disk);
  PathNormaliser normaliser(QuerySystemFolders(), presence);
  for (const std::string& text : Texts()) {
    if (progress.pump) progress.pump();
    const std::string path = text.empty() ? std::string() : normaliser.Normalise(text);
    if (!path.empty()) AddFileLine(inventory, progress, kind_, path);
  }
}

void ExtendedStartupInventorySource::AddLines(FileInventory& inventory, const InventoryProgress& progress) {
  files_ = CollectExtendedStartupFiles(progress.pump);
  for (const std::string& file : files_) {
    if (progress.pump) progress.pump();
    if (!file.empty()) AddFileLine(inventory, progress, kInventoryClsidKind, file);
  }
}

}  // namespace norvane
