// The Upgrading window: progress of a program download. Creating it arms the main
// window's automatic update check, which is why it exists before the main window shows.
#pragma once

#include <functional>

#include "ui/form.h"

namespace norvane {

class TForm4 : public ui::Form {
 public:
  TForm4(ui::Interaction& interaction, std::function<void()> armAutomaticUpdateCheck)
      : ui::Form(interaction), armAutomaticUpdateCheck_(std::move(armAutomaticUpdateCheck)) {}
  static ui::FormOptions Options();

 protected:
  void FormCreate() override {
    if (armAutomaticUpdateCheck_) armAutomaticUpdateCheck_();
  }

 private:
  std::function<void()> armAutomaticUpdateCheck_;
};

}  // namespace norvane
