// What both service views share: showing the provider's service listing in a
// list view, the one-row message lists, finding the service a row shows, and
// running an action on a row.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "systools/system_tool_list_provider.h"
#include "ui/list_view.h"

namespace norvane {

// Images of the Runtime & Process Manager's image list that service rows use.
inline constexpr int kServiceImage = 3;
inline constexpr int kOtherVendorServiceImage = 6;

inline constexpr const char* kServicesNeedNt = "For Windows NT/2000/XP only!";

// A row that shows no image even in a list with an image list (a list view
// draws image 0 for a row that names none).
int AddRowWithoutImage(ui::ListView& list, const std::string& caption);

// The text a view shows for a status word of the listing ("Running"...);
// empty: the word itself.
using ServiceStatusWords = std::function<std::string(const std::string& status)>;

// Refills list with one row per service of the provider, images only when
// withImages is set. Each row's data holds its service's index in the
// provider's list, since the list may sort its rows. Without a listing the
// list gets one row saying why: kServicesNeedNt on the Windows 9x family (the
// list is then disabled), unavailableText when the service manager could not
// be asked.
void ShowServiceListing(ui::ListView& list, const SystemToolListProvider& provider, const std::string& unavailableText,
                        const ServiceStatusWords& words, bool withImages);
// Shows the fields of the provider's service at index again in its row.
void ShowServiceListingRow(ui::ListView& list, const SystemToolListProvider& provider, std::size_t index,
                           const ServiceStatusWords& words);
// Refills list with one row whose first sub-item is text.
void ShowServiceMessage(ui::ListView& list, const std::string& text);
// The provider's index of the service that a row shows, or nothing (no row,
// a message row, or a row of an earlier listing).
std::optional<std::size_t> ServiceIndexOfListRow(const ui::ListView& list, int row,
                                                 const SystemToolListProvider& provider);

// Runs action (a start, stop or start-type change through the provider) for a
// row: column is blank meanwhile, the list disabled, with the hourglass. The
// provider's change notice shows the row's new (or old) text.
void RunOnServiceRow(ui::ListView& list, int row, int column, const std::function<void()>& action);

}  // namespace norvane
