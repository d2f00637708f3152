/*
 * Takes messages off the thread's queue and dispatches them, either until the program quits or
 * just until the queue is empty.
 */
#include "ui/message_pump.h"

#include <windows.h>

#include "ui/form.h"

namespace norvane::ui {
namespace {

void Dispatch(MSG& msg) {
  // Tab, arrow and Enter keys move between the controls of our forms.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  // A true result means the message has been processed and must not be dispatched again.
  if (IsForm(root) && IsDialogMessageA(root, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

}  // namespace

void ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Peeking removed the quit message; posting it again keeps its exit code for RunMessageLoop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg);
  }
}

void PacedMessagePump::operator()() {
  const unsigned long long now = GetTickCount64();
  // With a 20 ms interval, calls at 0, 10 and 25 ms pump at 0 and 25.
  if (pumped_ && now - last_ < interval_) return;
  ProcessMessages();
  last_ = now;
  pumped_ = true;
}

int RunMessageLoop() {
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace norvane::ui
