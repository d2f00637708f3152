/*
 * Checks the two functions that choose a menu, one from the kind of the selected row and one from
 * the kinds of the ticked rows. Both are called with plain values, so no window is needed.
 */
#include "reports/report_menu.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

using K = ReportRowKind;
using M = ReportMenu;

// Covers six kinds; the three without a menu of their own must fall back to General.
TEST(ReportMenu, SelectedRowChoosesByItsKind) {
  const std::pair<K, M> cases[] = {{K::Proc, M::Processes},     {K::RegStartup, M::StartupValues},
                                   {K::Service, M::Services},   {K::Clsid, M::General},
                                   {K::Startup, M::General},    {K::SystemIni, M::General}};
  for (const auto& [kind, menu] : cases) EXPECT_EQ(MenuForSelectedRow(kind), menu) << ReportRowKindText(kind);
}

TEST(ReportMenu, TickedRowsChooseTheMenuThatFitsThemAll) {
  const struct {
    std::vector<K> ticked;
    M menu;
  } cases[] = {
      {{}, M::General},
      {{K::Proc}, M::Processes},
      {{K::Proc, K::Proc}, M::Processes},
      {{K::RegStartup, K::RegStartup}, M::StartupValues},
      {{K::Proc, K::Service}, M::General},
      {{K::Service, K::Proc}, M::General},
      // The services menu acts on the selected row only: ticks never choose it.
      {{K::Service}, M::General},
      {{K::Proc, K::RegStartup}, M::General},
      // A mix stays a mix whatever follows it.
      {{K::Proc, K::RegStartup, K::Proc}, M::General},
      {{K::RegStartup, K::Proc, K::RegStartup}, M::General},
  };
  for (const auto& c : cases) {
    // Counts calls of the callback passed along with the kinds. It may run at most once for each
    // ticked row, so with no ticks it must not run at all.
    int pumps = 0;
    EXPECT_EQ(MenuForTickedRows(c.ticked, [&] { ++pumps; }), c.menu) << ::testing::PrintToString(c.ticked.size());
    EXPECT_LE(pumps, static_cast<int>(c.ticked.size()));
  }
}

}  // namespace
}  // namespace norvane
