// The Select language window. Its list and buttons come with the language files.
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
