// The system-tool lists (startup places, keyboard filters, ini lines, services)
// are not read at start-up: the first show of the Runtime & Process Manager,
// the first Report Manager or the first file inventory reads them, and each
// of these must then see what an eager read would have given it.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/message_slots.h"
#include "reports/report_rows.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

class ListsOnFirstNeed : public ProgramWindowsTest {
 protected:
  void Open() {
    folder.AddSampleDatabase();
    OpenWindows();
    SendMessageA(form().hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);   // the main window's first refreshes
  }
  bool AnyListRead() const {
    return std::any_of(std::begin(kEverySystemToolList), std::end(kEverySystemToolList),
                       [this](SystemToolList list) { return shared.systemTools.HasRead(list); });
  }
  bool EveryListRead() const {
    return std::all_of(std::begin(kEverySystemToolList), std::end(kEverySystemToolList),
                       [this](SystemToolList list) { return shared.systemTools.HasRead(list); });
  }
  std::vector<std::string> ServiceLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : shared.inventory.Lines())
      if (line.rfind(shared.texts[message_slots::kServiceKind], 0) == 0) lines.push_back(line);
    return lines;
  }
};

TEST_F(ListsOnFirstNeed, StartUpReadsNoListAndTheProcessManagerReadsThemWhenShown) {
  Open();
  EXPECT_FALSE(AnyListRead());
  EXPECT_EQ(windows->frmMain.ListView2.RowCount(), 0);

  Click(form().xpButton14);   // "Details": the Runtime & Process Manager
  EXPECT_TRUE(EveryListRead());
  ASSERT_FALSE(shared.systemTools.Lists().services.empty()) << "the prefix has services of its own";
  EXPECT_EQ(windows->frmMain.ListView2.RowCount(), static_cast<int>(shared.systemTools.Lists().services.size()));
  windows->frmMain.Hide();
}

// Before any list was read, an empty service list would drop every "Service" row.
TEST_F(ListsOnFirstNeed, AReportManagerShownFirstListsTheServicePrograms) {
  Open();
  Click(form().Button10);   // "Full report log": the Report Manager
  EXPECT_TRUE(EveryListRead());
  const std::vector<ReportRow>& rows = windows->formR.Rows();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const ReportRow& row) { return row.kind == ReportRowKind::Service; }));
  windows->formR.Hide();
}

// The full report log's scan builds the inventory before anything refreshes
// the lists; it must hold the service programs all the same.
TEST_F(ListsOnFirstNeed, TheFirstInventoryHoldsWhatTheListsName) {
  Open();
  windows->actions.Scanner().BuildInventory();
  EXPECT_TRUE(EveryListRead());
  const std::vector<std::string> lazily = ServiceLines();
  EXPECT_FALSE(lazily.empty());

  shared.systemTools.Reload();
  windows->actions.Scanner().BuildInventory();
  EXPECT_EQ(ServiceLines(), lazily) << "as an eager read would have given it";
}

}  // namespace
}  // namespace norvane::testing
