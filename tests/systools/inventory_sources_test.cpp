/*
 * Builds file inventories from the system tool lists and from the extended startup files, and
 * compares their lines with ones computed from the same files on disk. The first fixture fills the
 * lists by hand with rows that name present files and rows that do not. The second adds real
 * registry entries, which a live machine collects through the provider. Two of the tests change
 * the lists after a source is made or while a build runs, to pin down when the lists are read.
 */
#include "systools/inventory_sources.h"

#include <algorithm>

#include "machine_state.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "systools/extended_startup.h"
#include "systools/live_system_tool_machine.h"

namespace norvane {
namespace {

using namespace testing;

class SystemToolInventory : public ::testing::Test {
 protected:
  // Each list gets one row that names a present file and one that does not: a missing target, a
  // service that could not be opened, and an empty commented line. Only the first of each pair may
  // reach the inventory.
  void SetUp() override {
    agent_ = files_.AddFile("Agent.exe", "agent program bytes");
    service_ = files_.AddFile("svc.exe", "service program bytes");
    driver_ = files_.AddFile("drv.386", "driver bytes here");
    lists_.startupFolders.push_back({"Agent.lnk", agent_, "CU", files_.Path() + "\\Agent.lnk"});
    lists_.startupFolders.push_back({"gone.lnk", files_.Path() + "\\gone.exe", "LM", files_.Path() + "\\gone.lnk"});
    // The path is quoted and followed by an argument, so the source has to cut the program out of
    // the command line.
    lists_.services.push_back({"Svc", {"\"" + service_ + "\" -run", "Running", "Manual", "svc"}, true});
    lists_.services.push_back({"Broken", {"Can not open service!"}, false});
    lists_.systemIni.push_back({"device=" + ToLowerAscii(driver_), true});
    lists_.systemIni.push_back({";load=", false});
  }

  // Hash and size are taken from the file itself, so path must name a file that exists when this
  // is called.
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
  // The startup source is passed first, yet the Service line is expected first: the order of the
  // lines is not the order of the sources.
  EXPECT_EQ(inventory.Lines(), expected);
  EXPECT_EQ(shown.size(), 3u);
  // Six equals the rows of the three lists, two in each, while shown holds only the three files
  // that were found.
  EXPECT_EQ(pumped, 6);
  EXPECT_NE(inventory[0].find("[" + std::to_string(FileSize(service_)) + "]"), std::string::npos);
}

TEST_F(SystemToolInventory, TheListsAreReadWhenTheInventoryIsBuilt) {
  SystemToolInventorySource startup(lists_, SystemToolTexts::StartupFolderCommands, "Startup ");
  // Emptied after the source is made. A source that copied the list in its constructor would still
  // add the agent file.
  lists_.startupFolders.clear();
  FileInventory inventory;
  BuildFileInventory(inventory, {&startup});
  EXPECT_TRUE(inventory.Empty());
}

constexpr const char* kBho = "{4E7A0C11-0000-4000-8000-00000000B411}";
const std::string kBhoKey =
    std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\") + kBho;
const std::string kBhoServer = std::string("CLSID\\") + kBho + "\\InProcServer32";
const std::string kNotifyKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Notify\\NorvaneInventory";

// A browser helper object and a Winlogon notification package of our own.
class ExtendedStartupInventory : public SystemToolInventory {
 protected:
  // The base SetUp comes first, so the rows of the plain lists exist here too.
  void SetUp() override {
    SystemToolInventory::SetUp();
    bho_ = files_.AddFile("helper.dll", "browser helper bytes");
    notify_ = files_.AddFile("notify.dll", "notification package bytes");
    // The helper object is known by the name of its key, so the value is empty; its DLL is found
    // through the class id under HKEY_CLASSES_ROOT.
    WriteRegString(HKEY_LOCAL_MACHINE, kBhoKey, "", "");
    WriteRegString(HKEY_CLASSES_ROOT, kBhoServer, "", bho_);
    WriteRegString(HKEY_LOCAL_MACHINE, kNotifyKey, "DllName", notify_);
  }
  void TearDown() override {
    DeleteRegTree(HKEY_LOCAL_MACHINE, kBhoKey);
    // Removes the whole class id key, not just kBhoServer, whose parent key would otherwise stay
    // behind.
    DeleteRegTree(HKEY_CLASSES_ROOT, std::string("CLSID\\") + kBho);
    DeleteRegTree(HKEY_LOCAL_MACHINE, kNotifyKey);
  }

  static bool Has(const FileInventory& inventory, const std::string& line) {
    return std::find(inventory.Lines().begin(), inventory.Lines().end(), line) != inventory.Lines().end();
  }

  std::string bho_, notify_;
};

TEST_F(ExtendedStartupInventory, ExtendedStartupFilesFillTheSharedListAndAddClsidLines) {
  LiveSystemToolMachine machine;
  SystemToolListProvider provider(machine);
  ExtendedStartupInventorySource clsid(provider);
  FileInventory inventory;
  BuildFileInventory(inventory, {&clsid});
  // A reference into the provider's lists, so the checks after the second build see the refilled
  // list and not a copy of the first.
  const std::vector<std::string>& files = provider.Lists().extendedStartupFiles;
  EXPECT_EQ(files, CollectExtendedStartupFiles());
  BuildFileInventory(inventory, {&clsid});
  EXPECT_EQ(files, CollectExtendedStartupFiles());   // collected again, not doubled
  const std::string bho = ToLowerAscii(bho_), notify = ToLowerAscii(notify_);
  // The test looks for its own two files instead of comparing the whole list, as the prefix may
  // have extended startup files of its own.
  for (const std::string& path : {bho, notify}) {
    EXPECT_EQ(std::count(files.begin(), files.end(), path), 1) << path;
    EXPECT_TRUE(Has(inventory, LineFor(kInventoryClsidKind, path))) << path;
  }
  // rfind from position 0 is a starts-with test. The CLSID source is the only one passed, so no
  // line may have another kind.
  for (const std::string& line : inventory.Lines()) EXPECT_EQ(line.rfind(kInventoryClsidKind, 0), 0u) << line;
}

// The list is program-wide: whatever the message pump runs (a Report Manager
// refresh) may collect it again while the lines are added. The lines come from
// the collection made for this build all the same.
TEST_F(ExtendedStartupInventory, ARefillOfTheSharedListDuringThePumpChangesNoLine) {
  LiveSystemToolMachine machine;
  SystemToolListProvider provider(machine);
  ExtendedStartupInventorySource clsid(provider);
  FileInventory inventory;
  bool refilled = false;
  InventoryProgress progress;
  progress.pump = [&] {
    // Once the lines are being added: the helper object goes, and the list
    // is collected again without it.
    if (!provider.Lists().extendedStartupFiles.empty() && !refilled) {
      // Set before the reload, so a pump call made from within it would not start a second one.
      refilled = true;
      // Only the registry key goes. The DLL stays on disk, so its hash and size can still be read
      // for the expected line.
      DeleteRegTree(HKEY_LOCAL_MACHINE, kBhoKey);
      provider.ReloadExtendedStartupFiles();
    }
  };
  BuildFileInventory(inventory, {&clsid}, progress);
  // Without this check the test could pass although the list was never refilled during the build.
  ASSERT_TRUE(refilled);
  const std::string bho = ToLowerAscii(bho_), notify = ToLowerAscii(notify_);
  EXPECT_EQ(std::count(provider.Lists().extendedStartupFiles.begin(), provider.Lists().extendedStartupFiles.end(), bho), 0);
  EXPECT_TRUE(Has(inventory, LineFor(kInventoryClsidKind, bho)));
  EXPECT_TRUE(Has(inventory, LineFor(kInventoryClsidKind, notify)));
}

}  // namespace
}  // namespace norvane
