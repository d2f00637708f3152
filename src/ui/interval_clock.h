// Long loops in a window touch the window (status text, new rows and log
// lines, pending messages) a few times a second rather than at every item:
// under Wine each of those costs far more than checking one database record.
#pragma once

#include <chrono>

namespace norvane::ui {

class IntervalClock {
 public:
  explicit IntervalClock(std::chrono::milliseconds interval) : interval_(interval) {}

  // True after Restart, then once the interval has passed since the last Mark.
  bool Due() const { return !started_ || std::chrono::steady_clock::now() - last_ >= interval_; }
  // Starts the next interval. Called when the periodic work is done, so that
  // slow work (a busy display) cannot take up the whole time.
  void Mark() {
    started_ = true;
    last_ = std::chrono::steady_clock::now();
  }
  void Restart() { started_ = false; }

 private:
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

}  // namespace norvane::ui
