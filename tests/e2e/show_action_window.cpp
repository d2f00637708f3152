// norvane.exe's own start-up (settings, the eleven windows, the stored language,
// the message loop) with the action window armed as an automatic update check
// that offered an update arms it: a second later it shows itself over the main
// window. For the end-to-end screenshot of a window that the program otherwise
// shows only when an update server offers an update. Runs until the main window
// is closed.
#include <windows.h>

#include <cstdlib>

#include "app/application.h"
#include "app/program_windows.h"
#include "platform/program_folder.h"
#include "platform/system_info.h"
#include "ui/desktop_interaction.h"

namespace {

class ArmedActionWindow : public norvane::WindowsStartup {
 public:
  using WindowsStartup::WindowsStartup;
  int RunMessageLoop(norvane::SharedObjects& objects, bool quitRequested) override {
    if (windows()) windows()->form2.ArmTimer();
    return WindowsStartup::RunMessageLoop(objects, quitRequested);
  }
};

}  // namespace

int main() {
  norvane::StartupContext context;
  context.exePath = norvane::ExecutablePath();
  context.programFolder = norvane::ProgramFolder();
  norvane::ui::DesktopInteraction desktop;
  ArmedActionWindow hooks(desktop, [] { return norvane::SystemName(); });
  return norvane::RunStartup(context, hooks);
}
