// The hourglass while the service manager or the shell works on the user's
// request; the earlier cursor comes back when the scope ends.
#pragma once

#include <windows.h>

namespace norvane {

class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace norvane
