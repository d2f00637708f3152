// Refills the file inventory from its sources, in their order: running
// processes ("Proc "), then the startup baseline ("RegRun "), Startup-folder
// rows, services, "System.ini" lines and extended startup files.
// Each source is one InventorySource; an error ends that source only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scan/file_inventory.h"

namespace norvane {

class ProcessSnapshotCache;

struct InventoryProgress {
  // Processes pending window messages; runs before each entry.
  std::function<void()> pump;
  // Shows the path of each added line (the status bars).
  std::function<void(const std::string& path)> showPath;
};

class InventorySource {
 public:
  virtual ~InventorySource() = default;
  virtual void AddLines(FileInventory& inventory, const InventoryProgress& progress) = 0;
};

// "Proc " + program path, for every running process whose program passes the
// file presence test. Uses the scan's snapshot when one is given.
class ProcessInventorySource : public InventorySource {
 public:
  explicit ProcessInventorySource(ProcessSnapshotCache& processes) : processes_(processes) {}
  void AddLines(FileInventory& inventory, const InventoryProgress& progress) override;

 private:
  ProcessSnapshotCache& processes_;
};

// Clears the inventory, then lets each source add its lines.
void BuildFileInventory(FileInventory& inventory, const std::vector<InventorySource*>& sources,
                        const InventoryProgress& progress = {});

// The inventory's order on Windows: as the system compares texts, ignoring
// case. Texts the system calls equal but that differ in more than ASCII case
// are told apart by their bytes, so no distinct program is dropped.
int CompareAsSystemIgnoringCase(const std::string& a, const std::string& b);

}  // namespace norvane
