/*
 * Supplies the steps of a run with real windows. RunApplication gathers the arguments and paths
 * into a StartupContext and hands it with a WindowsStartup to RunStartup, which drives the hooks.
 * CreateWindows has to come before the language and message-loop steps, because both test windows_
 * and do no work without it. An early exit code from form1 also skips the saved language and the
 * loop, and becomes the loop step's result.
 */
#include "app/application.h"

#include <windows.h>

#include "app/program_windows.h"
#include "base/message_slots.h"
#include "platform/settings.h"
#include "platform/system_info.h"
#include "platform/program_folder.h"
#include "ui/desktop_interaction.h"
#include "ui/message_pump.h"
#include "update/self_copy.h"

namespace norvane {

WindowsStartup::WindowsStartup(ui::Interaction& interaction, std::function<std::string()> systemName)
    : interaction_(interaction), systemName_(std::move(systemName)) {}

// Defined here because the header only declares ProgramWindows, and the unique_ptr needs the
// complete type to delete it.
WindowsStartup::~WindowsStartup() = default;

namespace {

SelfCopyContext SelfCopyContextOf(const StartupContext& context, ui::Interaction& interaction) {
  SelfCopyContext c;
  c.exePath = context.exePath;
  c.programFolder = context.programFolder;
  c.args = context.args;
  c.retrySeconds = LoadSettings(context.programFolder + kSettingsFileName).updaterRetrySeconds;
  // The folder is copied into the callback, but interaction is held by reference and must outlive
  // the returned context.
  c.launch = [&interaction, folder = context.programFolder](const std::string& program, const std::string& arguments) {
    return interaction.Launch(nullptr, ui::ShellLaunch{"open", program, arguments, folder, SW_SHOWNORMAL});
  };
  return c;
}

}  // namespace

bool WindowsStartup::RunSelfCopyChecks(const StartupContext& context) {
  return norvane::RunSelfCopyChecks(SelfCopyContextOf(context, interaction_));
}

int WindowsStartup::RunUpdaterCopy(const StartupContext& context, SharedObjects& objects) {
  return norvane::RunUpdaterCopy(SelfCopyContextOf(context, interaction_), [&](const std::string& reason) {
    interaction_.Message(nullptr, objects.texts[message_slots::kUpdaterCannotReplace] + reason,
                         objects.texts[message_slots::kErrorTitle], MB_OK | MB_ICONERROR | ui::kOnTop);
  });
}

void WindowsStartup::DeleteLeftoverUpdater(const std::string& path) { DeleteFileA(path.c_str()); }

void WindowsStartup::CreateWindows(const StartupContext&, SharedObjects& objects) {
  // Errors that reach a window's edge are shown under the application's title.
  interaction_.errorCaption = ApplicationTitle;
  // The order matters: the quarantine store needs the password from the settings, its message pump
  // is set after the assignment that replaces the store, and the windows come last so that they
  // find these objects ready.
  objects.settings = LoadSettings(objects.programFolder + kSettingsFileName);
  objects.quarantine = QuarantineStore(objects.programFolder, objects.settings.quarantinePassword);
  objects.quarantine.SetBetweenBlocks(ui::PacedMessagePump());
  windows_ = std::make_unique<ProgramWindows>(interaction_, objects, systemName_);
  windows_->CreateAll(ProgramWindows::HiddenWindows::WhenFirstNeeded);
}

void WindowsStartup::ApplySavedLanguage(SharedObjects&) {
  if (!windows_ || windows_->form1.EarlyExitCode()) return;
  windows_->formL.LoadStartupLanguage();
}

int WindowsStartup::RunMessageLoop(SharedObjects&, bool quitRequested) {
  if (!windows_) return 0;
  if (auto code = windows_->form1.EarlyExitCode()) return *code;
  windows_->form1.Show();
  // This only queues the quit for the thread, so the loop below is still entered and ends once it
  // meets that message.
  if (quitRequested) PostQuitMessage(0);
  return ui::RunMessageLoop();
}

int RunApplication(int argc, char** argv) {
  StartupContext context;
  // Starts at 1 because argv[0] is the program itself, whose path comes from ExecutablePath
  // instead.
  for (int i = 1; i < argc; ++i) context.args.emplace_back(argv[i]);
  context.exePath = ExecutablePath();
  context.programFolder = ProgramFolder();
  ui::DesktopInteraction desktop;
  WindowsStartup hooks(desktop, [] { return SystemName(); });
  return RunStartup(context, hooks);
}

}  // namespace norvane
