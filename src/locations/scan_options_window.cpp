#include "locations/scan_options_window.h"

namespace norvane {

ui::FormOptions Toptscan::Options() {
  return ui::MakeFormOptions("Toptscan", "Scan with Options", ui::Frame::FixedDialog, 520, 360);
}

}  // namespace norvane
