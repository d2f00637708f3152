/*
 * Runs a Win32 timer on the form's window, under an id the form hands out and the destructor gives
 * back, with enabled_ recording whether that timer was started.
 */
#include "ui/timer.h"

#include "ui/form.h"

namespace norvane::ui {

Timer::~Timer() {
  if (!form_) return;
  if (enabled_) KillTimer(form_->hwnd(), static_cast<UINT_PTR>(id_));
  form_->UnbindTimer(id_);
  form_->UnregisterComponent(*this);
}

void Timer::Create(Form& form, const std::string& name, UINT intervalMs, bool enabled) {
  Register(form, ComponentKind::Timer, name);
  // SetEnabled starts the timer under this id, so the binding comes first.
  id_ = form.BindTimer(*this);
  interval_ = intervalMs;
  SetEnabled(enabled);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) SetTimer(form_->hwnd(), static_cast<UINT_PTR>(id_), interval_, nullptr);
  else KillTimer(form_->hwnd(), static_cast<UINT_PTR>(id_));
}

void Timer::SetInterval(UINT intervalMs) {
  interval_ = intervalMs;
  // SetTimer with the same id replaces the running timer, so the new interval counts from now.
  if (enabled_) SetTimer(form_->hwnd(), static_cast<UINT_PTR>(id_), interval_, nullptr);
}

}  // namespace norvane::ui
