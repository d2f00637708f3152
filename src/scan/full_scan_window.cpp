#include "scan/full_scan_window.h"

namespace norvane {

ui::FormOptions TForm3::Options() {
  return ui::MakeFormOptions("TForm3", "Full scan process!", ui::Frame::FixedSingle, 420, 300);
}

}  // namespace norvane
