/*
 * Refills the inventory by clearing it and running the sources in turn, and supplies the
 * running-process source and the system's text order.
 */
#include "scan/inventory_builder.h"

#include <windows.h>

#include <exception>
#include <unordered_set>

#include "scan/file_tests.h"
#include "scan/process_snapshot_cache.h"

namespace norvane {

void ProcessInventorySource::AddLines(FileInventory& inventory, const InventoryProgress& progress) {
  std::unordered_set<std::string> seen;
  for (const ProcessEntry& process : processes_.Entries()) {
    if (progress.pump) progress.pump();
    // Many processes of one program give one line; hash each program once.
    if (process.path.empty() || !seen.insert(process.path).second) continue;
    // The path is already in seen, so a missing program is tested once however many processes name
    // it.
    if (!FilePresent(process.path)) continue;
    inventory.Add(FileInventory::Line(kInventoryProcessKind, process.path, FileMd5Text(process.path),
                                      FileSize(process.path)));
    if (progress.showPath) progress.showPath(process.path);
  }
}

void BuildFileInventory(FileInventory& inventory, const std::vector<InventorySource*>& sources,
                        const InventoryProgress& progress) {
  inventory.Clear();
  for (InventorySource* source : sources) {
    // The try sits inside the loop so that later sources still run; exceptions not derived from
    // std::exception pass through to the caller.
    try {
      source->AddLines(inventory, progress);
    } catch (const std::exception&) {
      // A failing source loses its remaining lines only.
    }
  }
}

int CompareAsSystemIgnoringCase(const std::string& a, const std::string& b) {
  const int result = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                                    b.data(), static_cast<int>(b.size()));
  if (result == CSTR_LESS_THAN) return -1;
  if (result == CSTR_GREATER_THAN) return 1;
  // Reached when the system finds the texts equal and also when CompareStringA fails with 0, so a
  // failed call still yields an order.
  return CompareAsciiIgnoringCase(a, b);
}

}  // namespace norvane
