// The fix's own stopwatch for the retries on one file. It is monotonic and
// never depends on window messages: once a quit request is pending, every
// message pump hands it on and no timer message arrives any more, so a count
// of timer ticks would never reach the limit.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

namespace norvane {

class RetryClock {
 public:
  // The seconds of a monotonic clock; the steady clock unless given (a
  // machine's, so tests can move the time on).
  using Source = std::function<double()>;

  static double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }

  explicit RetryClock(Source now = SteadySeconds) : now_(std::move(now)), started_(now_()) {}

  void Start() { started_ = now_(); }
  double Seconds() const { return now_() - started_; }

 private:
  Source now_;
  double started_;
};

}  // namespace norvane
