// What the main window's buttons start in other subsystems. Each subsystem plugs in
// its part when it lands; until then a button does nothing beyond its page switch.
#pragma once

namespace norvane {

class MainWindowActions {
 public:
  virtual ~MainWindowActions() = default;

  // Scan page.
  virtual void QuickScan() {}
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
  // then read (0 none yet, 1 up to date, 2 update offered, 3 list not valid).
  virtual void StartUpdateCheck() {}
  virtual int UpdateOutcome() { return 0; }
};

}  // namespace norvane
