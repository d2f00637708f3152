// What both service views share: filling a list view with service rows, the
// one-row message lists, and one start or stop on a row.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "systools/service_rules.h"
#include "ui/list_view.h"

namespace norvane {

// Images of the Runtime & Process Manager's image list that service rows use.
inline constexpr int kServiceImage = 3;
inline constexpr int kOtherVendorServiceImage = 6;

inline constexpr const char* kServicesNeedNt = "For Windows NT/2000/XP only!";

// A row that shows no image even in a list with an image list (a list view
// draws image 0 for a row that names none).
int AddRowWithoutImage(ui::ListView& list, const std::string& caption);

// Refills list with one row per service; images only when withImages is set.
void ShowServiceRows(ui::ListView& list, const std::vector<ServiceRow>& rows, bool withImages);
// Refills list with one row whose first sub-item is text.
void ShowServiceMessage(ui::ListView& list, const std::string& text);
// The rows a list view shows, as service rows.
ServiceRow ServiceRowAt(const ui::ListView& list, int row);

// A start, stop or start-type change on one row: column is blanked while
// action works (it gets the row's key name), then shows successText, or its
// old text when action fails. The list is disabled meanwhile, with the
// hourglass. Answers action's result.
bool RunServiceRowAction(ui::ListView& list, int row, int column, const std::string& successText,
                         const std::function<bool(const std::string& keyName)>& action);
// A start (or stop) of the row's service; the status column then shows
// successText, or its old text when the service did not get there.
bool StartOrStopServiceRow(ui::ListView& list, int row, bool start, const std::string& successText);

}  // namespace norvane
