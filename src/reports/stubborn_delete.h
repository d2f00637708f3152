// Deleting a file that resists: its programs are ended, a service whose image
// path starts with the file's path is stopped, its attributes are cleared and
// the delete is tried again and again for four seconds. The seconds come from
// a monotonic clock, never from counted timer ticks: once a quit request is
// pending no timer message arrives any more, and the tries must still end.
#pragma once

#include <functional>
#include <string>

#include "remedy/retry_clock.h"

namespace norvane {

class StubbornDelete {
 public:
  static constexpr double kSeconds = 4.0;

  // stopServiceByPath stops the first service whose image path starts with
  // the text (the Runtime & Process Manager's list); pump handles pending
  // window messages.
  StubbornDelete(std::function<bool(const std::string&)> stopServiceByPath, std::function<void()> pump,
                 RetryClock::Source now = RetryClock::SteadySeconds);

  // One try: end the programs named like the file, handle messages, clear the
  // file's attributes and delete it.
  void TryOnce(const std::string& path);
  // Restarts the clock, then tries again (stopping the file's service first
  // each time) until the file is gone or the seconds are up. True when the
  // file is gone. onWaiting(true) and onWaiting(false) frame the tries (the
  // window's timer shows the seconds meanwhile).
  bool KeepTrying(const std::string& path);

  // Seconds since the tries of KeepTrying started.
  double Seconds() const { return clock_.Seconds(); }
  std::function<void(bool waiting)> onWaiting;

 private:
  std::function<bool(const std::string&)> stopServiceByPath_;
  std::function<void()> pump_;
  RetryClock clock_;
};

}  // namespace norvane
