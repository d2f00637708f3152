// The start-up sequence of norvane.exe, from process entry to the end of the
// message loop. The steps that belong to other subsystems are hooks, so the order
// itself can be tested on its own.
#pragma once

#include <string>
#include <vector>

#include "app/shared_objects.h"

namespace norvane {

struct StartupContext {
  std::vector<std::string> args;   // without the program itself
  std::string exePath;             // full path of the running executable
  std::string programFolder;       // folder of exePath, ending with a backslash
};

class StartupHooks {
 public:
  virtual ~StartupHooks() = default;
  // Relaunch from read-only media, "deltemp" clean-up, the replacement run.
  // Answers true when the application should quit; start-up still goes on and
  // the message loop then ends at its first turn.
  virtual bool RunSelfCopyChecks(const StartupContext&) { return false; }
  // The process is the updater copy: replace norvane.exe and end. Returns the exit code.
  virtual int RunUpdaterCopy(const StartupContext&, SharedObjects&) { return 0; }
  // Deletes the updater copy left by a finished upgrade; failures are ignored.
  virtual void DeleteLeftoverUpdater(const std::string& path) = 0;
  // Application title and the eleven windows, hidden, main window first.
  virtual void CreateWindows(const StartupContext&, SharedObjects&) {}
  virtual void ApplySavedLanguage(SharedObjects&) {}
  // Shows the main window and runs until it closes. Returns the exit code.
  virtual int RunMessageLoop(SharedObjects&, bool quitRequested) = 0;
};

inline constexpr const char* kUpdaterCopyName = "remxt.exe";

// Exact and case-sensitive: "Remxt.exe" is a normal start.
bool IsUpdaterCopyName(const std::string& exeFileName);

int RunStartup(const StartupContext& context, StartupHooks& hooks);

}  // namespace norvane
