/*
 * Builds the small action dialog and passes its choices on to the main window's own click
 * handlers. Showing it disables the main window and closing it enables that window again, so every
 * way out has to end in Close. The check box is filled from the current user's registry when the
 * form is created and written back when it closes.
 */
#include "app/action_window.h"

#include "app/main_window.h"
#include "app/option_keys.h"
#include "platform/registry.h"

namespace norvane {

TForm2::TForm2(ui::Interaction& interaction, TForm1& mainWindow) : ui::Form(interaction), mainWindow_(mainWindow) {}

ui::FormOptions TForm2::Options() {
  return ui::MakeFormOptions("TForm2", "Select your action", ui::Frame::FixedDialog, 350, 167);
}

void TForm2::CreateControls() {
  Label1.Create(*this, "Label1", "Welcome, Norvane Pro", {12, 4, 326, 32});
  Label1.SetFont(titleFont_.handle());
  GroupBox1.Create(*this, "GroupBox1", "Please Select your action:", {12, 38, 326, 64});
  Button1.Create(*this, "Button1", "Scan for viruses", {21, 60, 150, 33});
  Button3.Create(*this, "Button3", "Full report log", {179, 60, 150, 33});
  Button2.Create(*this, "Button2", "Close action window", {100, 108, 150, 25});
  c1.Create(*this, "c1", "Show this dialog next time on startup.", {12, 142, 326, 20}, true);
  Timer1.Create(*this, "Timer1", 1000);
  Button1.onClick = [this] { Button1Click(); };
  Button3.onClick = [this] { Button3Click(); };
  Button2.onClick = [this] { Button2Click(); };
  Timer1.onTimer = [this] { Timer1Timer(); };
}

void TForm2::FormCreate() {
  Registry registry;
  registry.SetRoot(HKEY_CURRENT_USER);
  registry.SetAccess(KEY_READ);
  // Without the key the design state (ticked) stays.
  if (!registry.OpenKey(kActionWindowOptionsKey, false)) return;
  try {
    c1.SetChecked(registry.ReadBool(kShowActionWindowValue));
  } catch (const RegistryError&) {
    c1.SetChecked(true);   // missing, or not a number
  }
}

void TForm2::FormShow() { mainWindow_.SetEnabled(false); }

void TForm2::FormClose() {
  // Comes before the registry work, so the early return below cannot leave the main window
  // disabled.
  mainWindow_.SetEnabled(true);
  Registry registry;
  registry.SetRoot(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kActionWindowOptionsKey, true)) return;   // nothing written, no message
  try {
    registry.WriteBool(kShowActionWindowValue, c1.Checked());
  } catch (const RegistryError&) {
  }
}

// Closed first, so the main window is enabled again before the scan's question.
void TForm2::Button1Click() {
  Close();
  mainWindow_.Button4Click();
}

// The report handler runs while the main window is still disabled, since only Close enables it;
// Button1Click uses the opposite order.
void TForm2::Button3Click() {
  mainWindow_.Button10Click();
  Close();
}

void TForm2::Button2Click() { Close(); }

void TForm2::Timer1Timer() {
  // Makes the timer fire once: left on, it would ask for the window again at the next tick.
  Timer1.SetEnabled(false);
  Show();
}

}  // namespace norvane
