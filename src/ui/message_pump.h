// The message loop, and the pump that long operations call between their steps so
// the windows stay responsive and an Abort button can be pressed.
#pragma once

namespace norvane::ui {

// Handles every pending message and returns. A quit request seen on the way is
// posted again, so the main loop still ends.
void ProcessMessages();
// Runs until the main window ends the loop; returns the exit code it carried.
int RunMessageLoop();

// ProcessMessages at most once per interval, for work that offers a turn far
// more often than a window needs one (every few kilobytes of a file copy):
// under Wine each pump is a round trip to the server, about as dear as coding
// the kilobytes themselves.
class PacedMessagePump {
 public:
  explicit PacedMessagePump(unsigned intervalMilliseconds = 20) : interval_(intervalMilliseconds) {}
  void operator()();

 private:
  unsigned interval_;
  unsigned long long last_ = 0;
  bool pumped_ = false;
};

}  // namespace norvane::ui
