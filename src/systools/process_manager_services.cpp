// The Runtime & Process Manager's service page. It shows the provider's service
// listing, as the main window's service page does; an action changes the
// provider's row, and both views show the new row.
#include "systools/process_manager_window.h"
#include "systools/command_paths.h"
#include "systools/service_control.h"
#include "systools/service_views.h"
#include "systools/wait_cursor.h"
#include "ui/message_pump.h"

namespace norvane {

void TfrmMain::LoadServices() {
  // A listing that fails shows its message in the list, never a box.
  try {
    provider_.Reload(SystemToolList::Services, ui::ProcessMessages);
  } catch (const std::exception&) {
  }
}

void TfrmMain::ShowServices() {
  ShowServiceListing(ListView2, provider_, kNoServiceListText, {}, true);
}

void TfrmMain::ShowServiceRow(std::size_t index) { ShowServiceListingRow(ListView2, provider_, index, {}); }

std::optional<std::size_t> TfrmMain::ServiceIndexOfRow(int row) const {
  return ServiceIndexOfListRow(ListView2, row, provider_);
}

void TfrmMain::SetServiceButtons(bool start, bool stop, bool restart, bool startupMode) {
  cmdServiceStart.SetEnabled(start);
  cmdServiceStop.SetEnabled(stop);
  cmdServiceRestart.SetEnabled(restart);
  cmdServiceChangeStartupMode.SetEnabled(startupMode);
}

void TfrmMain::ChangeCmdStatus(bool flag, int row) {
  const std::optional<std::size_t> index = ServiceIndexOfRow(row);
  const ServiceRow* service = index ? &provider_.Lists().services[*index] : nullptr;
  const ServiceButtons b = ServiceButtonStates(flag, service);
  SetServiceButtons(b.start, b.stop, b.restart, b.startupMode);
}

void TfrmMain::ListView2SelectItem() {
  const int row = ListView2.SelectedIndex();
  ChangeCmdStatus(row >= 0, row);
}

void TfrmMain::RunSelectedService(int column, const std::function<void(std::size_t index)>& action) {
  const int row = ListView2.SelectedIndex();
  const std::optional<std::size_t> index = ServiceIndexOfRow(row);
  // The buttons can be enabled with no row (when the window first opens) or,
  // after a refill, for a row they were not set for.
  if (!index || provider_.Lists().services[*index].caption == kProtectedServiceName) return;
  SetServiceButtons(false, false, false, false);
  RunOnServiceRow(ListView2, row, column, [&] { action(*index); });
  ChangeCmdStatus(true, ListView2.SelectedIndex());
  ListView2.Focus();
}

void TfrmMain::cmdServiceStartClick() {
  RunSelectedService(ServiceRow::kStatus, [this](std::size_t index) { provider_.StartServiceAt(index); });
}

void TfrmMain::cmdServiceStopClick() {
  RunSelectedService(ServiceRow::kStatus, [this](std::size_t index) { provider_.StopServiceAt(index); });
}

void TfrmMain::cmdServiceRestartClick() {
  RunSelectedService(ServiceRow::kStatus, [this](std::size_t index) { provider_.RestartServiceAt(index); });
}

void TfrmMain::cmdServiceChangeStartupModeClick() {
  ListView2.Focus();
  POINT at{};
  GetCursorPos(&at);
  PopupMenu2.Popup(at.x, at.y);
}

void TfrmMain::mnuServiceStartupTypeClick(DWORD startType) {
  RunSelectedService(ServiceRow::kStartType,
                     [this, startType](std::size_t index) { provider_.SetServiceStartTypeAt(index, startType); });
}

void TfrmMain::ListView2DblClick() {
  const std::optional<std::size_t> index = ServiceIndexOfRow(ListView2.SelectedIndex());
  if (!index) return;
  const std::string path =
      ServicePropertiesPath(provider_.Lists().services[*index].SubItem(ServiceRow::kPath));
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
