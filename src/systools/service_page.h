// The main window's service page: the provider's service listing, as the
// Runtime & Process Manager shows it, with start, stop and restart buttons
// that are always enabled. A refresh reads every system-tool list again, so
// the Runtime & Process Manager shows the new lists too.
#pragma once

#include "base/message_texts.h"
#include "systools/system_tool_list_provider.h"
#include "ui/form.h"
#include "ui/list_view.h"

namespace norvane {

class ServicePage {
 public:
  // The list shows every service listing of provider from now on.
  ServicePage(ui::Form& owner, ui::ListView& list, SystemToolListProvider& provider, const MessageTexts& texts);

  // "Refresh" (xpButton12): every list is read again, each on its own; a list
  // that cannot be read shows its error, a service listing that fails says so
  // in the service lists.
  void Refresh();
  // "Start Service", "Stop Service", "Restart Service" on the selected row;
  // nothing without one.
  void StartSelected();
  void StopSelected();
  void RestartSelected();

 private:
  void Show();
  void RunSelected(const std::function<void(std::size_t index)>& action);
  // The status words as the message texts say them.
  std::string StatusWord(const std::string& status) const;

  ui::Form& owner_;
  ui::ListView& list_;
  SystemToolListProvider& provider_;
  const MessageTexts& texts_;
  ListSubscription subscription_;
};

}  // namespace norvane
