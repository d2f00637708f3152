/*
 * Feeds startup values into a file inventory and checks the lines it builds from the path, MD5 and
 * size of each value's program. Four values end as two lines: one for the program that exists, and
 * one without a path for the two values that lead to no file.
 */
#include "systools/startup_baseline_inventory.h"

#include "machine_state.h"
#include "scan/file_tests.h"
#include "base/path_text.h"

namespace norvane {
namespace {

using namespace testing;

TEST(StartupBaselineInventory, EveryListedValueGivesARegRunLine) {
  ScratchFolder files("baseline_inventory");
  const std::string agent = files.AddFile("Agent.exe", "agent program bytes");
  std::vector<StartupF> baseline = {
      {1, "Software\\Run", "agent", "\"" + agent + "\" /tray"},
      {2, "Software\\Run", "gone", files.Path() + "\\gone.exe"},
      {2, "Software\\Run", "empty", ""},
  };
  // The source works on this vector itself and not on a copy, so the vector must outlive it.
  StartupBaselineInventorySource source(baseline);
  baseline.push_back({1, "Software\\Run", "late", "\"" + agent + "\""});   // read when the inventory is built
  FileInventory inventory;
  int pumped = 0;
  std::vector<std::string> shown;
  BuildFileInventory(inventory, {&source},
                     {[&] { ++pumped; }, [&](const std::string& path) { shown.push_back(path); }});
  // Values that name no file still give a line, with no path; equal lines count once.
  const std::vector<std::string> expected = {
      FileInventory::Line(kInventoryRegRunKind, "", FileMd5Text(""), 0),
      FileInventory::Line(kInventoryRegRunKind, ToLowerAscii(agent), FileMd5Text(agent), FileSize(agent)),
  };
  EXPECT_EQ(inventory.Lines(), expected);
  EXPECT_EQ(inventory[0], "RegRun [d41d8cd98f00b204e9800998ecf8427e][0]");
  // Both callbacks run once a value, duplicates and the late one included, although only two lines
  // remain.
  EXPECT_EQ(pumped, 4);
  EXPECT_EQ(shown.size(), 4u);
}

}  // namespace
}  // namespace norvane
