/*
 * Adds one inventory line per listed startup value, with the digest and size taken from the
 * normalised path.
 */
#include "systools/startup_baseline_inventory.h"

#include "scan/file_tests.h"
#include "scan/path_normalisation.h"
#include "locations/system_folders.h"

namespace norvane {

void StartupBaselineInventorySource::AddLines(FileInventory& inventory, const InventoryProgress& progress) {
  // Each of these three uses the one before it, so their order matters. They live for one call,
  // and nothing they hold reaches the next build.
  SystemFilePresence disk;
  MemoFilePresence presence(disk);
  PathNormaliser normaliser(QuerySystemFolders(), presence);
  // A copy: pumping messages may let the startup page refill the list.
  const std::vector<StartupF> values = baseline_;
  for (const StartupF& value : values) {
    if (progress.pump) progress.pump();
    const std::string path = value.data.empty() ? std::string() : normaliser.Normalise(value.data);
    inventory.Add(FileInventory::Line(kInventoryRegRunKind, path, FileMd5Text(path), FileSize(path)));
    if (progress.showPath) progress.showPath(path);
  }
}

}  // namespace norvane
