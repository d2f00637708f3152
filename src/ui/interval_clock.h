// Long loops in a window touch the window (status text, pending messages) a few
// times a second rather than at every item: under Wine each of those costs far
// more than checking one database record.
#pragma once

#include <chrono>

namespace norvane::ui {

class IntervalClock {
 public:
  explicit IntervalClock(std::chrono::milliseconds interval) : interval_(interval) {}

  // True at the first call after Restart, then at most once per interval.
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (started_ && now - last_ < interval_) return false;
    started_ = true;
    last_ = now;
    return true;
  }
  void Restart() { started_ = false; }

 private:
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

}  // namespace norvane::ui
