// The Log Optimizer: what the full report log covers.
#pragma once

#include "ui/form.h"

namespace norvane {

class TForm12 : public ui::Form {
 public:
  using ui::Form::Form;
  static ui::FormOptions Options();
};

}  // namespace norvane
