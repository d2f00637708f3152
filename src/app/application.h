#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/startup.h"
#include "ui/interaction.h"

namespace norvane {

struct ProgramWindows;

// The start-up steps of a real run with windows: the eleven windows, the saved
// language and the message loop. The seam and the system-name source are passed
// in, so tests can script the boxes and pretend to be another Windows.
class WindowsStartup : public StartupHooks {
 public:
  WindowsStartup(ui::Interaction& interaction, std::function<std::string()> systemName);
  ~WindowsStartup() override;

  bool RunSelfCopyChecks(const StartupContext& context) override;
  int RunUpdaterCopy(const StartupContext& context, SharedObjects& objects) override;
  void DeleteLeftoverUpdater(const std::string& path) override;
  void CreateWindows(const StartupContext& context, SharedObjects& objects) override;
  void ApplySavedLanguage(SharedObjects& objects) override;
  int RunMessageLoop(SharedObjects& objects, bool quitRequested) override;

  // The windows while they exist (from CreateWindows until this object ends).
  ProgramWindows* windows() const { return windows_.get(); }

 private:
  ui::Interaction& interaction_;
  std::function<std::string()> systemName_;
  std::unique_ptr<ProgramWindows> windows_;
};

// The whole run of norvane.exe; returns the process exit code.
int RunApplication(int argc, char** argv);

}  // namespace norvane
