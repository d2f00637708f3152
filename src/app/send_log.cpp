/*
 * Uploads the log while an offer is open and reports the outcome in a message box, then in the
 * status line.
 */
#include "app/send_log.h"

#include "app/main_window.h"
#include "app/shared_objects.h"
#include "base/message_slots.h"
#include "update/log_upload.h"

namespace norvane {

using namespace message_slots;

void SendLog(TForm1& form, SharedObjects& shared) {
  if (!shared.scan.sendLogOffer) return;
  const auto& t = shared.texts;
  std::string reason;
  if (UploadLog(shared.programFolder, shared.settings.updateServer, shared.inventory, shared.scan.summary, reason)) {
    // Cleared before the box opens, so a second call made while the box is up returns at once.
    shared.scan.sendLogOffer = false;
    form.interaction().Message(form.hwnd(), t[kLogSentThanks], t[kInformation], MB_OK | MB_ICONINFORMATION | ui::kOnTop);
    form.ShowStatus(t[kLogSent]);
  } else {
    form.interaction().Message(form.hwnd(), t[kCannotSendLog], t[kError], MB_OK | MB_ICONERROR | ui::kOnTop);
    form.ShowStatus(t[kLogError]);
  }
}

}  // namespace norvane
