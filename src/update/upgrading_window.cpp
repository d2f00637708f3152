#include "update/upgrading_window.h"

namespace norvane {

ui::FormOptions TForm4::Options() {
  auto o = ui::MakeFormOptions("TForm4", "Upgrading...", ui::Frame::FixedDialog, 328, 107);
  o.placement = ui::Placement::OwnerCenter;
  return o;
}

}  // namespace norvane
