#include "quarantine/quarantine_window.h"

namespace norvane {

ui::FormOptions TForm9::Options() {
  return ui::MakeFormOptions("TForm9", "Quarantine Manager", ui::Frame::FixedSingle, 560, 360);
}

}  // namespace norvane
