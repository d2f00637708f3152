// The inventory builder against processes of our own under Wine.
#include "scan/inventory_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "planted_machine.h"
#include "scan/file_presence.h"
#include "scan/file_tests.h"
#include "scan/process_snapshot_cache.h"

namespace norvane {
namespace {

// Digest and size are read from the file when this is called, so the path must name a planted file
// that is already complete. The path must also be spelled as the snapshot spells it, since the
// lines are compared as whole texts.
std::string ProcLine(const std::string& path) {
  return FileInventory::Line("Proc ", path, FileMd5Text(path), FileSize(path));
}

// Adds one line before it throws, so the test can tell whether work done before a failure is kept.
class FailingSource : public InventorySource {
 public:
  void AddLines(FileInventory& inventory, const InventoryProgress&) override {
    inventory.Add("Clsid C:\\first.dll[x][1]");
    throw std::runtime_error("this source fails half-way");
  }
};

class FixedSource : public InventorySource {
 public:
  void AddLines(FileInventory& inventory, const InventoryProgress&) override { inventory.Add("RegRun [x][0]"); }
};

TEST(InventoryBuilder, OneProcLinePerRunningProgramInOrder) {
  PlantedMachine planted("nvinv");
  const DWORD first = planted.StartProgram("b\\nvinvtwo.exe");
  planted.Launch(planted.Root() + "b\\nvinvtwo.exe");  // a second process of the same program
  planted.StartProgram("a\\nvinvone.exe");
  const std::string two = PlantedMachine::SnapshotPath(first);
  const std::string one = planted.Root() + "a\\nvinvone.exe";

  SystemFilePresence presence;
  ProcessSnapshotCache processes(presence);
  ProcessInventorySource source(processes);
  FileInventory inventory(CompareAsSystemIgnoringCase);
  inventory.Add("Proc C:\\left\\over.exe[x][1]");  // from an earlier build: cleared
  std::vector<std::string> shown;
  int pumps = 0;
  InventoryProgress progress;
  progress.pump = [&] { ++pumps; };
  progress.showPath = [&](const std::string& path) { shown.push_back(path); };
  BuildFileInventory(inventory, {&source}, progress);

  std::vector<std::string> ours;
  for (const std::string& line : inventory.Lines()) {
    if (line.find("nvinv") != std::string::npos) ours.push_back(line);
    EXPECT_EQ(line.rfind("Proc ", 0), 0u) << line;
  }
  // Three processes give two lines, because the second launch of nvinvtwo.exe repeats a program
  // already listed. The program in folder a comes first although it was started last: the order is
  // that of the texts, not of the starts.
  EXPECT_EQ(ours, (std::vector<std::string>{ProcLine(one), ProcLine(two)}));
  EXPECT_EQ(inventory.FirstContaining("left\\over"), nullptr);
  // Strictly less, so two equal neighbours fail here as well as two in the wrong order.
  for (std::size_t i = 1; i < inventory.Size(); ++i) {
    EXPECT_LT(CompareAsSystemIgnoringCase(inventory[i - 1], inventory[i]), 0) << inventory[i];
  }
  // One path shown per line kept: the repeated process must not be shown again.
  EXPECT_EQ(shown.size(), inventory.Size());
  EXPECT_GE(pumps, static_cast<int>(inventory.Size()));
}

TEST(InventoryBuilder, AFailingSourceLosesOnlyItsOwnLines) {
  FailingSource failing;
  FixedSource fixed;
  FileInventory inventory;
  BuildFileInventory(inventory, {&failing, &fixed});
  // The line added before the throw stays, and the source after the failing one still runs.
  EXPECT_EQ(inventory.Lines(), (std::vector<std::string>{"Clsid C:\\first.dll[x][1]", "RegRun [x][0]"}));
}

}  // namespace
}  // namespace norvane
