#include "systools/service_page.h"

#include "base/message_slots.h"

#include "systools/service_control.h"
#include "systools/service_views.h"
#include "ui/message_pump.h"

namespace norvane {
namespace {

using namespace message_slots;

}  // namespace

void ServicePage::Refresh() {
  list_.Clear();
  processManager_.ListView2.Clear();
  processManager_.ReloadStartupAndDriverLists();
  if (IsWindows9xFamily()) {
    processManager_.LoadServices();   // both lists say so and are disabled
    return;
  }
  std::vector<ServiceRow> rows;
  if (ListServices({}, SERVICE_WIN32, SERVICE_STATE_ALL, rows, ui::ProcessMessages))
    processManager_.ShowServices(rows);
  else
    processManager_.ShowServiceListMessage(texts_[kCannotGetServiceList]);
}

void ServicePage::RunSelected(bool start) {
  const int row = list_.SelectedIndex();
  if (row < 0) return;
  StartOrStopServiceRow(list_, row, start, texts_[start ? kRunning : kStopped]);
  list_.Focus();
}

void ServicePage::StartSelected() { RunSelected(true); }
void ServicePage::StopSelected() { RunSelected(false); }

void ServicePage::RestartSelected() {
  RunSelected(false);
  RunSelected(true);
}

}  // namespace norvane
