#include "app/action_window.h"

namespace norvane {

ui::FormOptions TForm2::Options() {
  return ui::MakeFormOptions("TForm2", "Select your action", ui::Frame::FixedDialog, 350, 167);
}

void TForm2::CreateControls() {
  c1.Create(*this, "c1", "Show this dialog next time on startup.", {16, 140, 320, 20}, true);
  Timer1.Create(*this, "Timer1", 1000);
  Timer1.onTimer = [this] {
    Timer1.SetEnabled(false);
    Show();
  };
}

}  // namespace norvane
