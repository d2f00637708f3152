// The Quarantine Manager: the coded copies with restore, remove and clear.
#pragma once

#include "ui/form.h"

namespace norvane {

class TForm9 : public ui::Form {
 public:
  using ui::Form::Form;
  static ui::FormOptions Options();
};

}  // namespace norvane
