// The main window's service page: the same service listing as the Runtime &
// Process Manager's, with start, stop and restart buttons that are always
// enabled. A refresh reloads every list of the Runtime & Process Manager too.
#pragma once

#include "base/message_texts.h"
#include "systools/process_manager_window.h"
#include "ui/form.h"
#include "ui/list_view.h"

namespace norvane {

class ServicePage {
 public:
  ServicePage(ui::Form& owner, ui::ListView& list, TfrmMain& processManager, const MessageTexts& texts)
      : owner_(owner), list_(list), processManager_(processManager), texts_(texts) {}

  // "Refresh" (xpButton12).
  void Refresh();
  // "Start Service", "Stop Service", "Restart Service" on the selected row;
  // nothing without one.
  void StartSelected();
  void StopSelected();
  void RestartSelected();

 private:
  void RunSelected(bool start);

  ui::Form& owner_;
  ui::ListView& list_;
  TfrmMain& processManager_;
  const MessageTexts& texts_;
};

}  // namespace norvane
