/*
 * Turns the lists held by the system tool provider into inventory lines, each with the file's MD5
 * text and size. AutostartInventorySources hands out the sources in the order they have to run,
 * the one that reads missing lists first. Startup commands, service paths and ini lines are
 * normalised to paths on the way; the extended startup entries are used as they stand.
 */
#include "systools/inventory_sources.h"

#include "base/message_slots.h"

#include "scan/file_tests.h"
#include "locations/system_folders.h"
#include "scan/path_normalisation.h"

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
  // Made anew for each call, so what the memo learned about files during an earlier inventory is
  // not carried over.
  SystemFilePresence disk;
  MemoFilePresence presence(disk);
  PathNormaliser normaliser(QuerySystemFolders(), presence);
  // Texts returns copies, and the temporary lives for the whole loop, so a list refilled while the
  // pump runs does not disturb the iteration.
  for (const std::string& text : Texts()) {
    if (progress.pump) progress.pump();
    const std::string path = text.empty() ? std::string() : normaliser.Normalise(text);
    if (!path.empty()) AddFileLine(inventory, progress, kind_, path);
  }
}

void ExtendedStartupInventorySource::AddLines(FileInventory& inventory, const InventoryProgress& progress) {
  // Has to come before the copy, or the lines would show the previous collection.
  provider_.ReloadExtendedStartupFiles(progress.pump);
  // A copy: the list is program-wide, and what the pump runs may refill it.
  const std::vector<std::string> files = provider_.Lists().extendedStartupFiles;
  for (const std::string& file : files) {
    if (progress.pump) progress.pump();
    // The list can also hold texts that were never tested for presence, such as uninstall
    // commands; only the empty text is dropped here.
    if (!file.empty()) AddFileLine(inventory, progress, kInventoryClsidKind, file);
  }
}

namespace {

using namespace message_slots;

}  // namespace

// The sources keep references to the provider and its lists, so the provider must outlive this
// object.
AutostartInventorySources::AutostartInventorySources(SystemToolListProvider& provider, const MessageTexts& texts)
    : unread_(provider),
      regRun_(provider.Lists().startupBaseline),
      startup_(provider.Lists(), SystemToolTexts::StartupFolderCommands, texts[kStartupKind]),
      service_(provider.Lists(), SystemToolTexts::ServicePaths, texts[kServiceKind]),
      systemIni_(provider.Lists(), SystemToolTexts::SystemIniLines, kInventorySystemIniKind),
      clsid_(provider) {}

std::vector<InventorySource*> AutostartInventorySources::All() {
  // These point to members: they are not the caller's to delete and are valid only as long as this
  // object.
  return {&unread_, &regRun_, &startup_, &service_, &systemIni_, &clsid_};
}

}  // namespace norvane
