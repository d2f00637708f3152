// What the main window's buttons start in other subsystems. Every hook does nothing
// by default, so a button no subsystem overrides only switches its page.
#pragma once

#include "locations/scan_folder_rows.h"
#include "update/update_check.h"

namespace norvane {

class MainWindowActions {
 public:
  virtual ~MainWindowActions() = default;

  // Scan page.
  virtual void QuickScan() {}
  // The quick scan of the records whose folder rows are ticked (Scan with Options).
  virtual void QuickScanOnly(const ScanFolderRowSet&) {}
  virtual void Fix() {}
  virtual void AddToQuarantine() {}
  // Task page.
  virtual void EndTasks() {}
  virtual void RefreshTasks() {}
  // Startup page.
  virtual void DeleteStartupValues() {}
  virtual void RefreshStartup() {}
  // Service page.
  virtual void RefreshServices() {}
  virtual void RestartSelectedService() {}
  virtual void StopSelectedService() {}
  virtual void StartSelectedService() {}
  // Update: starts a check and returns; the outcome of the last completed check is
  // then read.
  virtual void StartUpdateCheck() {}
  virtual UpdateCheckOutcome UpdateOutcome() { return UpdateCheckOutcome::None; }
};

}  // namespace norvane
