#include "systools/system_tool_list_provider.h"

#include <gtest/gtest.h>

#include "fake_system_tool_machine.h"

namespace norvane {
namespace {

class SystemToolListProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_.machine.startupRegistry = {{"tray", "C:\\tray.exe", "HKCU", "c:\\tray.exe", true}};
    fake_.machine.startupFolders = {{"agent.lnk", "C:\\agent.exe", "CU", "C:\\Startup\\agent.lnk"}};
    fake_.machine.keyboardFilters = {{"spyflt", "C:\\Windows\\System32\\Drivers\\spyflt.sys"}};
    fake_.machine.systemIni = {{"device=c:\\drv\\spy.386", true}};
    fake_.machine.winIni = {{";run=c:\\tray.exe", false}};
    fake_.machine.services = {{"Spooler", {"spoolsv.exe", "Running", "Automatic", "Spooler"}, false}};
  }

  FakeSystemToolMachine fake_;
  SystemToolListProvider provider_{fake_};
};

TEST_F(SystemToolListProviderTest, ReloadReadsEveryListAndALostListDoesNotStopTheOthers) {
  fake_.unreadable = {SystemToolList::KeyboardFilters, SystemToolList::Services};
  std::vector<std::string> errors;
  provider_.Reload([&](const std::string& error) { errors.push_back(error); });
  EXPECT_EQ(errors, (std::vector<std::string>{"cannot read list 2", "cannot read list 5"}));
  const SystemToolLists& lists = provider_.Lists();
  ASSERT_EQ(lists.startupRegistry.size(), 1u);
  EXPECT_EQ(lists.startupRegistry[0].name, "tray");
  EXPECT_EQ(lists.startupFolders.size(), 1u);
  EXPECT_EQ(lists.systemIni.size(), 1u);
  EXPECT_EQ(lists.winIni.size(), 1u);
  EXPECT_TRUE(lists.keyboardFilters.empty());
  EXPECT_TRUE(lists.services.empty());
}

TEST_F(SystemToolListProviderTest, ReloadingOneListLeavesTheOthersAsTheyWere) {
  provider_.Reload();
  fake_.machine.startupRegistry.clear();
  fake_.machine.winIni.push_back({"load=c:\\new.exe", true});
  provider_.Reload(SystemToolList::WinIni);
  EXPECT_EQ(provider_.Lists().winIni.size(), 2u);
  EXPECT_EQ(provider_.Lists().startupRegistry.size(), 1u);   // not read again

  // A list that cannot be read is emptied and its error passed on.
  fake_.unreadable = {SystemToolList::WinIni};
  EXPECT_THROW(provider_.Reload(SystemToolList::WinIni), SystemToolListError);
  EXPECT_TRUE(provider_.Lists().winIni.empty());
}

}  // namespace
}  // namespace norvane
