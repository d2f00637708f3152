#include "systools/service_views.h"

#include "systools/service_control.h"
#include "systools/wait_cursor.h"

namespace norvane {

int AddRowWithoutImage(ui::ListView& list, const std::string& caption) {
  const int row = list.AddRow(caption);
  if (row >= 0) list.SetRowImage(row, I_IMAGENONE);
  return row;
}

void ShowServiceRows(ui::ListView& list, const std::vector<ServiceRow>& rows, bool withImages) {
  list.BeginUpdate();
  list.Clear();
  for (const ServiceRow& service : rows) {
    const int image = !withImages ? -1 : service.otherVendor ? kOtherVendorServiceImage : kServiceImage;
    const int row = list.AddRow(service.caption, image);
    for (const std::string& text : service.subItems) list.AddSubItem(row, text);
  }
  list.EndUpdate();
}

void ShowServiceMessage(ui::ListView& list, const std::string& text) {
  list.Clear();
  list.AddSubItem(AddRowWithoutImage(list, {}), text);
}

ServiceRow ServiceRowAt(const ui::ListView& list, int row) {
  ServiceRow service;
  service.caption = list.RowCaption(row);
  for (int i = 0; i < list.SubItemCount(row); ++i) service.subItems.push_back(list.SubItem(row, i));
  service.otherVendor = list.RowImage(row) == kOtherVendorServiceImage;
  return service;
}

bool RunServiceRowAction(ui::ListView& list, int row, int column, const std::string& successText,
                         const std::function<bool(const std::string& keyName)>& action) {
  const std::string old = list.SubItem(row, column);
  list.SetSubItem(row, column, {});
  bool done = false;
  {
    WaitCursor hourglass;
    list.SetEnabled(false);
    UpdateWindow(list.hwnd());
    done = action(list.SubItem(row, ServiceRow::kKeyName));
  }
  list.SetSubItem(row, column, done ? successText : old);
  list.SetEnabled(true);
  return done;
}

bool StartOrStopServiceRow(ui::ListView& list, int row, bool start, const std::string& successText) {
  return RunServiceRowAction(list, row, ServiceRow::kStatus, successText, [start](const std::string& keyName) {
    return start ? StartServiceByName({}, keyName) : StopServiceByName({}, keyName);
  });
}

}  // namespace norvane
