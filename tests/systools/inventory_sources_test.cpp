#include "systools/inventory_sources.h"

#include "machine_state.h"
#include "scan/file_tests.h"
#include "scan/path_text.h"
#include "systools/extended_startup.h"

namespace norvane {
namespace {

using namespace testing;

class SystemToolInventory : public ::testing::Test {
 protected:
  void SetUp() override {
    agent_ = files_.AddFile("Agent.exe", "agent program bytes");
    service_ = files_.AddFile("svc.exe", "service program bytes");
    driver_ = files_.AddFile("drv.386", "driver bytes here");
    lists_.startupFolders.push_back({"Agent.lnk", agent_, "CU", files_.Path() + "\\Agent.lnk"});
    lists_.startupFolders.push_back({"gone.lnk", files_.Path() + "\\gone.exe", "LM", files_.Path() + "\\gone.lnk"});
    lists_.services.push_back({"Svc", {"\"" + service_ + "\" -run", "Running", "Manual", "svc"}, true});
    lists_.services.push_back({"Broken", {"Can not open service!"}, false});
    lists_.systemIni.push_back({"device=" + ToLowerAscii(driver_), true});
    lists_.systemIni.push_back({";load=", false});
  }

  static std::string LineFor(const std::string& kind, const std::string& path) {
    return FileInventory::Line(kind, path, FileMd5Text(path), FileSize(path));
  }

  ScratchFolder files_{"inventory"};
  SystemToolLists lists_;
  std::string agent_, service_, driver_;
};

TEST_F(SystemToolInventory, EachListAddsTheProgramsItNames) {
  SystemToolInventorySource startup(lists_, SystemToolTexts::StartupFolderCommands, "Startup ");
  SystemToolInventorySource services(lists_, SystemToolTexts::ServicePaths, "Service ");
  SystemToolInventorySource systemIni(lists_, SystemToolTexts::SystemIniLines, kInventorySystemIniKind);
  FileInventory inventory;
  std::vector<std::string> shown;
  int pumped = 0;
  InventoryProgress progress{[&] { ++pumped; }, [&](const std::string& path) { shown.push_back(path); }};
  BuildFileInventory(inventory, {&startup, &services, &systemIni}, progress);
  // Normalised paths are lower case; texts that name no present file add nothing.
  const std::vector<std::string> expected = {
      LineFor("Service ", ToLowerAscii(service_)),
      LineFor("Startup ", ToLowerAscii(agent_)),
      LineFor(kInventorySystemIniKind, ToLowerAscii(driver_)),
  };
  EXPECT_EQ(inventory.Lines(), expected);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(pumped, 6);
  EXPECT_NE(inventory[0].find("[" + std::to_string(FileSize(service_)) + "]"), std::string::npos);
}

TEST_F(SystemToolInventory, TheListsAreReadWhenTheInventoryIsBuilt) {
  SystemToolInventorySource startup(lists_, SystemToolTexts::StartupFolderCommands, "Startup ");
  lists_.startupFolders.clear();
  FileInventory inventory;
  BuildFileInventory(inventory, {&startup});
  EXPECT_TRUE(inventory.Empty());
}

TEST_F(SystemToolInventory, ExtendedStartupFilesFillTheSharedListAndAddClsidLines) {
  std::vector<std::string> files{"stale entry"};
  ExtendedStartupInventorySource clsid(files);
  FileInventory inventory;
  BuildFileInventory(inventory, {&clsid});
  EXPECT_EQ(files, CollectExtendedStartupFiles());
  std::size_t nonEmpty = 0;
  for (const std::string& file : files) nonEmpty += !file.empty();
  EXPECT_LE(inventory.Size(), nonEmpty);
  for (const std::string& line : inventory.Lines()) EXPECT_EQ(line.rfind(kInventoryClsidKind, 0), 0u) << line;
}

}  // namespace
}  // namespace norvane
