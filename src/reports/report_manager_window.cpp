#include "reports/report_manager_window.h"

namespace norvane {

ui::FormOptions TFormR::Options() {
  auto o = ui::MakeFormOptions("TFormR", "Report Manager", ui::Frame::Sizeable, 640, 420);
  o.maximizeBox = true;
  return o;
}

}  // namespace norvane
