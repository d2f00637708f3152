#include "reports/report_menu.h"

namespace norvane {

ReportMenu MenuForSelectedRow(ReportRowKind kind) {
  switch (kind) {
    case ReportRowKind::Proc: return ReportMenu::Processes;
    case ReportRowKind::RegStartup: return ReportMenu::StartupValues;
    case ReportRowKind::Service: return ReportMenu::Services;
    default: return ReportMenu::General;
  }
}

ReportMenu MenuForTickedRows(const std::vector<ReportRowKind>& ticked, const std::function<void()>& pump) {
  ReportMenu menu = ReportMenu::General;
  for (std::size_t i = 0; i < ticked.size(); ++i) {
    if (pump) pump();
    const ReportMenu wanted = ticked[i] == ReportRowKind::Proc         ? ReportMenu::Processes
                              : ticked[i] == ReportRowKind::RegStartup ? ReportMenu::StartupValues
                                                                       : ReportMenu::General;
    // A mix of processes and startup values has no menu of its own, and a
    // later row must not make the walk forget the mix: the general menu acts
    // on every kind.
    if (wanted == ReportMenu::General || (i > 0 && wanted != menu)) return ReportMenu::General;
    menu = wanted;
  }
  return menu;
}

}  // namespace norvane
