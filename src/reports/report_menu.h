// Which of the Report Manager's four pop-up menus the list offers: chosen by
// the row that becomes selected, and by the kinds of the ticked rows when the
// list is clicked.
#pragma once

#include <functional>
#include <vector>

#include "reports/report_rows.h"

namespace norvane {

// Pop1 general, Pop2 processes, Pop3 startup values, Pop4 services.
enum class ReportMenu { General, Processes, StartupValues, Services };

// The menu of a selected row: processes for "Proc", startup values for
// "RegStartup", services for "Service", general for the others.
ReportMenu MenuForSelectedRow(ReportRowKind kind);

// The menu of the ticked rows, in list order: processes when every one is a
// "Proc" row, startup values when every one is a "RegStartup" row, general
// otherwise (no ticks, any other kind, or a mix of the two). pump runs at
// each row.
ReportMenu MenuForTickedRows(const std::vector<ReportRowKind>& ticked, const std::function<void()>& pump = {});

}  // namespace norvane
