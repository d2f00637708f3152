// The Scan with Options window: where this machine's special folders are, with overrides.
#pragma once

#include "ui/form.h"

namespace norvane {

class Toptscan : public ui::Form {
 public:
  using ui::Form::Form;
  static ui::FormOptions Options();
};

}  // namespace norvane
