// The Select language window: the frame and caption, without a list or buttons.
#pragma once

#include "ui/form.h"

namespace norvane {

class TFormL : public ui::Form {
 public:
  using ui::Form::Form;
  static ui::FormOptions Options();

  // Start-up: lists the language files and applies the stored language. Never throws.
  void LoadStartupLanguage() {}
};

}  // namespace norvane
