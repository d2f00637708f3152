// The message loop, and the pump that long operations call between their steps so
// the windows stay responsive and an Abort button can be pressed.
#pragma once

namespace norvane::ui {

// Handles every pending message and returns. A quit request seen on the way is
// posted again, so the main loop still ends.
void ProcessMessages();
// Runs until the main window ends the loop; returns the exit code it carried.
int RunMessageLoop();

}  // namespace norvane::ui
