/*
 * Sets the scan page's buttons outright and stores nothing; ScanWithOptions reads Button1's
 * enabled state to tell whether work is running.
 */
#include "app/main_window_busy.h"

#include "app/main_window.h"

namespace norvane {

void EnterBusy(TForm1& form) {
  form.Button2.SetEnabled(false);
  form.Button1.SetEnabled(false);
  form.Button3.SetEnabled(true);
  form.Button6.SetVisible(false);
}

void LeaveBusy(TForm1& form) {
  form.Button1.SetEnabled(true);
  form.Button3.SetEnabled(false);
  form.Button6.SetVisible(true);
}

}  // namespace norvane
