// The program's windows as norvane.exe makes them, with the action window armed
// as an automatic update check that offered an update arms it: a second later it
// shows itself over the main window. For the end-to-end screenshot of a window
// that the program otherwise shows only when an update server offers an update.
// Runs until the main window is closed.
#include <windows.h>

#include "app/program_windows.h"
#include "platform/program_folder.h"
#include "platform/system_info.h"
#include "ui/desktop_interaction.h"
#include "ui/message_pump.h"

int main() {
  norvane::SharedObjects shared;
  shared.texts.AssignDefaults();
  shared.programFolder = norvane::ProgramFolder();
  norvane::ui::DesktopInteraction desktop;
  norvane::ProgramWindows windows(desktop, shared, [] { return norvane::SystemName(); });
  windows.CreateAll();
  windows.formL.LoadStartupLanguage();
  windows.form1.Show();
  windows.form2.ArmTimer();
  return norvane::ui::RunMessageLoop();
}
