// The action window "Select your action": offered a second after an automatic
// update check found an update, when "Show this dialog next time on startup." is
// ticked. It starts a virus scan or the full report log from the main window,
// keeps the main window disabled while it is shown, and stores the check box's
// state in the options every time it closes.
#pragma once

#include "ui/font.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace norvane {

class TForm1;

class TForm2 : public ui::Form {
 public:
  TForm2(ui::Interaction& interaction, TForm1& mainWindow);
  static ui::FormOptions Options();

  // After an automatic update check offered an update: the window shows itself a
  // second later when "Show this dialog next time on startup." is ticked.
  void ArmTimer() {
    Complete();   // the check box holds the stored choice from creation on
    Timer1.SetEnabled(c1.Checked());
  }

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Timer1Timer();

 private:
  // Before the controls: it must outlive the label that uses it.
  ui::Font titleFont_{"Verdana", -25};

 public:
  ui::Label Label1;
  ui::GroupBox GroupBox1;
  ui::Button Button1, Button3, Button2;
  ui::CheckBox c1;
  ui::Timer Timer1;

 protected:
  void CreateControls() override;
  void FormCreate() override;
  void FormShow() override;
  void FormClose() override;

 private:
  TForm1& mainWindow_;
};

}  // namespace norvane
