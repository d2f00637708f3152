// The Runtime & Process Manager: startup programs, services, keyboard filters and ini lines.
#pragma once

#include "ui/form.h"

namespace norvane {

class TfrmMain : public ui::Form {
 public:
  using ui::Form::Form;
  static ui::FormOptions Options();
};

}  // namespace norvane
