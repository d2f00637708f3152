#include "systools/process_manager_window.h"

namespace norvane {

ui::FormOptions TfrmMain::Options() {
  return ui::MakeFormOptions("TfrmMain", "Runtime & Process Manager", ui::Frame::FixedDialog, 640, 440);
}

}  // namespace norvane
