// The Report Manager: every program the machine runs or loads at start, with actions.
#pragma once

#include "ui/form.h"

namespace norvane {

class TFormR : public ui::Form {
 public:
  using ui::Form::Form;
  static ui::FormOptions Options();
};

}  // namespace norvane
