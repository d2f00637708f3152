// The Ignore list window: files and registry values the scan leaves alone.
#pragma once

#include "ui/form.h"

namespace norvane {

class TFormIG : public ui::Form {
 public:
  using ui::Form::Form;
  static ui::FormOptions Options();
};

}  // namespace norvane
