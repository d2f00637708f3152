// The full scan window: the drives to search after a quick scan found something.
#pragma once

#include "ui/form.h"

namespace norvane {

class TForm3 : public ui::Form {
 public:
  using ui::Form::Form;
  static ui::FormOptions Options();
};

}  // namespace norvane
