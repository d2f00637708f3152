// A window timer of a form: ticks arrive through the message loop as WM_TIMER.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/component.h"

namespace norvane::ui {

class Timer : public Component {
 public:
  ~Timer() override;
  void Create(Form& form, const std::string& name, UINT intervalMs, bool enabled = false);
  bool Enabled() const { return enabled_; }
  // Enabling an enabled timer changes nothing; enabling a stopped one starts a full interval.
  void SetEnabled(bool enabled);
  UINT Interval() const { return interval_; }
  void SetInterval(UINT intervalMs);
  void Tick() {
    if (onTimer) onTimer();
  }
  std::function<void()> onTimer;

 private:
  int id_ = 0;
  UINT interval_ = 1000;
  bool enabled_ = false;
};

}  // namespace norvane::ui
