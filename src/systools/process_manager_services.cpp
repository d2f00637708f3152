// The Runtime & Process Manager's service page. Its list and the main window's
// service list show the same listing; an action updates only the row acted on.
#include "systools/process_manager_window.h"
#include "systools/command_paths.h"
#include "systools/service_control.h"
#include "systools/service_views.h"
#include "systools/wait_cursor.h"
#include "ui/message_pump.h"

namespace norvane {
void TfrmMain::LoadServices() {
  if (IsWindows9xFamily()) {
    provider_.Edit().services.clear();
    for (ui::ListView* list : {&ListView2, otherServiceList_}) {
      if (!list) continue;
      ShowServiceMessage(*list, kServicesNeedNt);
      list->SetEnabled(false);
    }
    return;
  }
  try {
    provider_.Reload(SystemToolList::Services, ui::ProcessMessages);
  } catch (const SystemToolListError&) {
    ShowServiceListMessage(kNoServiceListText);
    return;
  }
  ShowServices(provider_.Edit().services);
}

void TfrmMain::ShowServices(const std::vector<ServiceRow>& rows) {
  if (&rows != &provider_.Edit().services) provider_.Edit().services = rows;
  ShowServiceRows(ListView2, rows, true);
  if (otherServiceList_) ShowServiceRows(*otherServiceList_, rows, false);
}

void TfrmMain::ShowServiceListMessage(const std::string& text) {
  provider_.Edit().services.clear();
  ShowServiceMessage(ListView2, text);
  if (otherServiceList_) ShowServiceMessage(*otherServiceList_, text);
}

bool TfrmMain::StopServiceByPath(const std::string& pathPrefix) {
  std::vector<ServiceRow> rows;
  for (int row = 0; row < ListView2.RowCount(); ++row) rows.push_back(ServiceRowAt(ListView2, row));
  const int stopped = norvane::StopServiceByPath(rows, pathPrefix, ui::ProcessMessages);
  if (stopped < 0 || stopped >= ListView2.RowCount()) return false;
  ListView2.SetSubItem(stopped, ServiceRow::kStatus, "Stopped");
  return true;
}

void TfrmMain::SetServiceButtons(bool start, bool stop, bool restart, bool startupMode) {
  cmdServiceStart.SetEnabled(start);
  cmdServiceStop.SetEnabled(stop);
  cmdServiceRestart.SetEnabled(restart);
  cmdServiceChangeStartupMode.SetEnabled(startupMode);
}

void TfrmMain::ChangeCmdStatus(bool flag, int row) {
  const ServiceRow service = row >= 0 ? ServiceRowAt(ListView2, row) : ServiceRow{};
  const ServiceButtons b = ServiceButtonStates(flag, row >= 0 ? &service : nullptr);
  SetServiceButtons(b.start, b.stop, b.restart, b.startupMode);
}

void TfrmMain::ListView2SelectItem() {
  const int row = ListView2.SelectedIndex();
  ChangeCmdStatus(row >= 0, row);
}

void TfrmMain::RunSelectedService(bool start) {
  const int row = ListView2.SelectedIndex();
  // The buttons can be enabled with no row (when the window first opens) or,
  // after a refill, for a row they were not set for.
  if (row < 0 || ListView2.RowCaption(row) == kProtectedServiceName) return;
  SetServiceButtons(false, false, false, false);
  StartOrStopServiceRow(ListView2, row, start, start ? "Running" : "Stopped");
  ChangeCmdStatus(true, row);
  ListView2.Focus();
}

void TfrmMain::cmdServiceStartClick() { RunSelectedService(true); }
void TfrmMain::cmdServiceStopClick() { RunSelectedService(false); }

void TfrmMain::cmdServiceRestartClick() {
  RunSelectedService(false);
  RunSelectedService(true);
}

void TfrmMain::cmdServiceChangeStartupModeClick() {
  ListView2.Focus();
  POINT at{};
  GetCursorPos(&at);
  PopupMenu2.Popup(at.x, at.y);
}

void TfrmMain::mnuServiceStartupTypeClick(DWORD startType) {
  const int row = ListView2.SelectedIndex();
  if (row < 0 || ListView2.RowCaption(row) == kProtectedServiceName) return;
  SetServiceButtons(false, false, false, false);
  RunServiceRowAction(ListView2, row, ServiceRow::kStartType, ServiceStartTypeText(startType),
                      [startType](const std::string& keyName) { return SetServiceStartType({}, keyName, startType); });
  ChangeCmdStatus(true, row);
  ListView2.Focus();
}

void TfrmMain::ListView2DblClick() {
  const int row = ListView2.SelectedIndex();
  if (row < 0) return;
  const std::string path = ServicePropertiesPath(ListView2.SubItem(row, ServiceRow::kPath));
  if (path.empty()) return;
  WaitCursor hourglass;
  ShowProperties(path);
  // The sheet opens on a thread of the shell; keep the hourglass while it comes up.
  const ULONGLONG until = GetTickCount64() + 500;
  while (GetTickCount64() < until) {
    ui::ProcessMessages();
    Sleep(10);
  }
}

}  // namespace norvane
