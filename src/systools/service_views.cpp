/*
 * Shows the provider's services in a list view and finds the service behind a list row. Each row
 * carries its service's index, which a lookup accepts only while the row's caption still matches
 * that service. Actions do not write their result here: they blank a column, and the provider's
 * change notice fills it again.
 */
#include "systools/service_views.h"

#include "systools/service_control.h"
#include "systools/wait_cursor.h"

namespace norvane {
namespace {

std::string Shown(const std::string& text, int subItem, const ServiceStatusWords& words) {
  if (subItem != ServiceRow::kStatus || !words) return text;
  const std::string word = words(text);
  return word.empty() ? text : word;
}

void AddServiceRow(ui::ListView& list, const ServiceRow& service, std::size_t index, const ServiceStatusWords& words,
                   bool withImages) {
  const int image = !withImages ? -1 : service.otherVendor ? kOtherVendorServiceImage : kServiceImage;
  const int row = list.AddRow(service.caption, image);
  list.SetData(row, static_cast<std::intptr_t>(index));
  for (std::size_t i = 0; i < service.subItems.size(); ++i)
    list.AddSubItem(row, Shown(service.subItems[i], static_cast<int>(i), words));
}

}  // namespace

int AddRowWithoutImage(ui::ListView& list, const std::string& caption) {
  const int row = list.AddRow(caption);
  // Set explicitly, because a row that names no image would be drawn with image 0.
  if (row >= 0) list.SetRowImage(row, I_IMAGENONE);
  return row;
}

void ShowServiceListing(ui::ListView& list, const SystemToolListProvider& provider, const std::string& unavailableText,
                        const ServiceStatusWords& words, bool withImages) {
  if (IsWindows9xFamily()) {
    ShowServiceMessage(list, kServicesNeedNt);
    list.SetEnabled(false);
    return;
  }
  // This check separates a listing that failed from one that is merely empty: the latter goes on
  // and leaves the list without rows.
  if (!provider.ServicesListed()) {
    ShowServiceMessage(list, unavailableText);
    return;
  }
  const std::vector<ServiceRow>& services = provider.Lists().services;
  list.BeginUpdate();
  list.Clear();
  for (std::size_t i = 0; i < services.size(); ++i) AddServiceRow(list, services[i], i, words, withImages);
  list.EndUpdate();
}

void ShowServiceListingRow(ui::ListView& list, const SystemToolListProvider& provider, std::size_t index,
                           const ServiceStatusWords& words) {
  if (index >= provider.Lists().services.size()) return;
  const ServiceRow& service = provider.Lists().services[index];
  for (int row = 0; row < list.RowCount(); ++row) {
    // A row that shows no current service yields an empty optional, which is unequal to any index,
    // so it is passed over. In a sorted list, service 5 may be found at row 0.
    if (ServiceIndexOfListRow(list, row, provider) != index) continue;
    for (std::size_t i = 0; i < service.subItems.size(); ++i)
      list.SetSubItem(row, static_cast<int>(i), Shown(service.subItems[i], static_cast<int>(i), words));
    return;
  }
}

void ShowServiceMessage(ui::ListView& list, const std::string& text) {
  list.Clear();
  list.AddSubItem(AddRowWithoutImage(list, {}), text);
}

std::optional<std::size_t> ServiceIndexOfListRow(const ui::ListView& list, int row,
                                                 const SystemToolListProvider& provider) {
  if (!provider.ServicesListed() || row < 0 || row >= list.RowCount()) return std::nullopt;
  const std::intptr_t data = list.Data(row);
  const std::vector<ServiceRow>& services = provider.Lists().services;
  // A row left from a longer listing can hold an index past the end: 40 with only 30 services now
  // gives nothing.
  if (data < 0 || static_cast<std::size_t>(data) >= services.size()) return std::nullopt;
  const std::size_t index = static_cast<std::size_t>(data);
  // A view not yet refilled after a new listing names no service of it.
  if (services[index].caption != list.RowCaption(row)) return std::nullopt;
  return index;
}

void RunOnServiceRow(ui::ListView& list, int row, int column, const std::function<void()>& action) {
  list.SetSubItem(row, column, {});
  {
    WaitCursor hourglass;
    list.SetEnabled(false);
    // The action may block this thread for seconds, so the blank column and disabled look are
    // painted now; otherwise they might not appear until it is over.
    UpdateWindow(list.hwnd());
    action();
  }
  list.SetEnabled(true);
}

}  // namespace norvane
