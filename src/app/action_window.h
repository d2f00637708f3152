// The action window "Select your action": offered after an automatic update check
// found an update. It holds the check box and the timer the main window arms; it has
// no buttons and stores no option.
#pragma once

#include "ui/form.h"
#include "ui/timer.h"

namespace norvane {

class TForm2 : public ui::Form {
 public:
  using ui::Form::Form;
  static ui::FormOptions Options();

  // After an automatic update check offered an update: the window shows itself a
  // second later when "Show this dialog next time on startup." is ticked.
  void ArmTimer() { Timer1.SetEnabled(c1.Checked()); }

  ui::CheckBox c1;
  ui::Timer Timer1;

 protected:
  void CreateControls() override;
};

}  // namespace norvane
