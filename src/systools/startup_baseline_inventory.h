// The file inventory's "RegRun " lines: the data of each value in the
// program-wide startup baseline list, normalised to a file path. Reads the list
// when the inventory is built, so it sees the startup page's latest refresh.
#pragma once

#include <vector>

#include "scan/inventory_builder.h"
#include "systools/startup_baseline_file.h"

namespace norvane {

// One line per listed value, even when its data names no file (the line then
// has an empty path, the empty-input digest and size 0).
class StartupBaselineInventorySource : public InventorySource {
 public:
  explicit StartupBaselineInventorySource(const std::vector<StartupF>& baseline) : baseline_(baseline) {}
  void AddLines(FileInventory& inventory, const InventoryProgress& progress) override;

 private:
  const std::vector<StartupF>& baseline_;
};

}  // namespace norvane
