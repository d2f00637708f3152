#include "app/language_window.h"

namespace norvane {

ui::FormOptions TFormL::Options() {
  auto o = ui::MakeFormOptions("TFormL", "Select language", ui::Frame::FixedDialog, 213, 294);
  o.topMost = true;
  return o;
}

}  // namespace norvane
