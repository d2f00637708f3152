#include "app/application.h"

#include <windows.h>

#include "app/program_windows.h"
#include "platform/settings.h"
#include "platform/system_info.h"
#include "platform/program_folder.h"
#include "ui/desktop_interaction.h"
#include "ui/message_pump.h"

namespace norvane {

WindowsStartup::WindowsStartup(ui::Interaction& interaction, std::function<std::string()> systemName)
    : interaction_(interaction), systemName_(std::move(systemName)) {}

WindowsStartup::~WindowsStartup() = default;

void WindowsStartup::DeleteLeftoverUpdater(const std::string& path) { DeleteFileA(path.c_str()); }

void WindowsStartup::CreateWindows(const StartupContext&, SharedObjects& objects) {
  // Errors that reach a window's edge are shown under the application's title.
  interaction_.errorCaption = ApplicationTitle;
  objects.settings = LoadSettings(objects.programFolder + kSettingsFileName);
  objects.quarantine = QuarantineStore(objects.programFolder, objects.settings.quarantinePassword);
  objects.quarantine.SetBetweenBlocks([] { ui::ProcessMessages(); });
  windows_ = std::make_unique<ProgramWindows>(interaction_, objects, systemName_);
  windows_->CreateAll();
}

void WindowsStartup::ApplySavedLanguage(SharedObjects&) {
  if (!windows_ || windows_->form1.EarlyExitCode()) return;
  windows_->formL.LoadStartupLanguage();
}

int WindowsStartup::RunMessageLoop(SharedObjects&, bool quitRequested) {
  if (!windows_) return 0;
  if (auto code = windows_->form1.EarlyExitCode()) return *code;
  windows_->form1.Show();
  if (quitRequested) PostQuitMessage(0);
  return ui::RunMessageLoop();
}

int RunApplication(int argc, char** argv) {
  StartupContext context;
  for (int i = 1; i < argc; ++i) context.args.emplace_back(argv[i]);
  context.exePath = ExecutablePath();
  context.programFolder = ProgramFolder();
  ui::DesktopInteraction desktop;
  WindowsStartup hooks(desktop, [] { return SystemName(); });
  return RunStartup(context, hooks);
}

}  // namespace norvane
