#include "reports/log_optimizer_window.h"

namespace norvane {

ui::FormOptions TForm12::Options() {
  auto o = ui::MakeFormOptions("TForm12", "Log Optimizer", ui::Frame::FixedDialog, 300, 190);
  o.topMost = true;
  return o;
}

}  // namespace norvane
