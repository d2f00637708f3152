// The fix's own stopwatch for the retries on one file. It is monotonic and
// never depends on window messages: once a quit request is pending, every
// message pump hands it on and no timer message arrives any more, so a count
// of timer ticks would never reach the limit.
#pragma once

#include <chrono>

namespace norvane {

class RetryClock {
 public:
  void Start() { started_ = std::chrono::steady_clock::now(); }
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  }

 private:
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace norvane
