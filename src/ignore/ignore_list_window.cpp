#include "ignore/ignore_list_window.h"

namespace norvane {

ui::FormOptions TFormIG::Options() {
  auto o = ui::MakeFormOptions("TFormIG", "Ignore list (Built 20.03.2006)", ui::Frame::Sizeable, 480, 380);
  o.maximizeBox = true;
  return o;
}

}  // namespace norvane
