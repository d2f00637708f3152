// Long loops in a window touch the window (status text, new rows and log
// lines, pending messages) a few times a second rather than at every item:
// under Wine each of those costs far more than checking one database record.
#pragma once

#include <algorithm>
#include <chrono>

namespace norvane::ui {

class IntervalClock {
 public:
  using Clock = std::chrono::steady_clock;
  explicit IntervalClock(std::chrono::milliseconds interval) : interval_(interval), wait_(interval) {}

  // True after Restart, then once the wait has passed since the last Mark.
  bool Due() const { return !started_ || Clock::now() - last_ >= wait_; }
  // Starts the next wait. Called when the periodic work is done, with the
  // time it took: the next wait is the interval, or nine times that work when
  // longer, so touching the window never takes more than a tenth of the time
  // however slow the display is (under Wine on a busy X server a catch-up has
  // been seen to take 100 ms and more).
  void Mark(Clock::duration workTook = Clock::duration::zero()) {
    started_ = true;
    last_ = Clock::now();
    wait_ = std::max<Clock::duration>(interval_, workTook * 9);
  }
  void Restart() { started_ = false; }

 private:
  std::chrono::milliseconds interval_;
  Clock::duration wait_;
  Clock::time_point last_{};
  bool started_ = false;
};

}  // namespace norvane::ui
