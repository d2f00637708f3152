// Waiting in a test for what the windows do from their message loop (a timer's
// tick, a scan started by it): handles messages until it has happened.
#pragma once

#include <windows.h>

#include "ui/message_pump.h"

namespace norvane {

// Handles messages until done() or the time is up; answers done().
template <typename Done>
bool PumpUntil(Done done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= timeoutMs) return false;
    ui::ProcessMessages();
    Sleep(10);
  }
  return true;
}

}  // namespace norvane
