// The startup page in the real main window: filled when the window is first
// activated, "Delete values" and "Refresh" through their buttons, and the
// scan's file inventory taking the listed values as "RegRun " lines.
#include "database/data_file.h"
#include "machine_state.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

const std::string kTestKey = "Software\\NorvaneTest\\StartupWindow";

class StartupPageWindowTest : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    DeleteRegTree(HKEY_CURRENT_USER, kTestKey);
    WriteFileText(folder.Folder() + "RegBase.rgk", "1\r\n1\r\n" + kTestKey + "\r\ntest key\r\n");
  }
  void Open() {
    OpenWindows();
    ui.messages.clear();   // the missing database's error
    SendMessageA(form().hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  }
  void TearDown() override {
    ProgramWindowsTest::TearDown();
    DeleteRegTree(HKEY_CURRENT_USER, kTestKey);
  }
};

TEST_F(StartupPageWindowTest, ListedAtFirstActivationAndDeletedThroughTheButtons) {
  WriteRegString(HKEY_CURRENT_USER, kTestKey, "nvkeep", "c:\\keep.exe");
  WriteRegString(HKEY_CURRENT_USER, kTestKey, "nvwin", "\"c:\\nvwin.exe\" /min");
  Open();
  ASSERT_EQ(form().List3.RowCount(), 2);
  EXPECT_EQ(form().List3.RowCaption(1), "nvwin");
  EXPECT_EQ(form().List3.SubItem(1, 0), "\"c:\\nvwin.exe\" /min");
  ASSERT_EQ(shared.systemTools.Lists().startupBaseline.size(), 2u);
  EXPECT_EQ(shared.systemTools.Lists().startupBaseline[1].valueName, "nvwin");

  form().List3.SetChecked(1, true);
  ui.answers = {IDYES};
  Click(form().Button14);   // "Delete values"
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kTestKey, "nvwin").has_value());
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "Selected values successfully deleted!");
  EXPECT_EQ(form().List3.RowCount(), 1);

  WriteRegString(HKEY_CURRENT_USER, kTestKey, "nvlater", "c:\\later.exe");
  Click(form().Button15);   // "Refresh"
  EXPECT_EQ(form().List3.RowCount(), 2);
  EXPECT_EQ(shared.systemTools.Lists().startupBaseline.size(), 2u);
}

TEST_F(StartupPageWindowTest, TheScanInventoryHasALineForEachListedValue) {
  ScratchFolder files("startup_window");
  const std::string agent = files.AddFile("nvagent.exe", "agent program bytes");
  WriteRegString(HKEY_CURRENT_USER, kTestKey, "nvagent", "\"" + agent + "\" /tray");
  const std::string database = "15.12.2026 Norvane Pro DB, Upd 12\r\n[Start]\r\n"
                               "[Demo.Absent]:%%WinTemp%%\\nvsw\\absent.exe\r\n_end\r\n";
  const std::vector<std::uint8_t> image =
      EncodePlainDataFile(std::vector<std::uint8_t>(database.begin(), database.end()));
  WriteFileText(folder.Folder() + "files.dat", std::string(image.begin(), image.end()));
  Open();
  ui.answers = {IDYES, IDOK};
  Click(form().Button4);   // "Scan for viruses"
  const std::string line =
      FileInventory::Line(kInventoryRegRunKind, ToLowerAscii(agent), FileMd5Text(agent), FileSize(agent));
  const std::vector<std::string>& lines = shared.inventory.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

// "Delete values" and the fix change the places the Runtime & Process Manager
// lists: it reads them again at once, so none of its rows names a value that
// is gone (a toggle of such a row used to write the value back).
TEST_F(StartupPageWindowTest, TheProcessManagerFollowsDeleteValuesAndTheFix) {
  const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  WriteFileText(folder.Folder() + "RegBase.rgk", "1\r\n1\r\n" + run + "\r\nuser\r\n");
  const RegValueGuard deleted(HKEY_CURRENT_USER, run, "nvreload_deleted");
  const RegValueGuard fixed(HKEY_CURRENT_USER, run, "nvreload_fixed");
  ScratchFolder files("startup_reload");
  const std::string threat = files.AddFile("nvreload.exe");
  WriteRegString(HKEY_CURRENT_USER, run, "nvreload_deleted", "c:\\nvreload_deleted.exe");
  WriteRegString(HKEY_CURRENT_USER, run, "nvreload_fixed", "\"" + threat + "\" /tray");
  Open();
  Click(form().xpButton14);   // "Details": the Runtime & Process Manager lists the values
  const auto listed = [this](const std::string& name) {
    const ui::ListView& list = windows->frmMain.ListView1;
    for (int row = 0; row < list.RowCount(); ++row)
      if (list.RowCaption(row) == name) return true;
    return false;
  };
  ASSERT_TRUE(listed("nvreload_deleted"));
  ASSERT_TRUE(listed("nvreload_fixed"));

  for (int row = 0; row < form().List3.RowCount(); ++row)
    form().List3.SetChecked(row, form().List3.RowCaption(row) == "nvreload_deleted");
  ui.answers = {IDYES, IDOK};
  Click(form().Button14);   // "Delete values"
  EXPECT_FALSE(listed("nvreload_deleted"));
  EXPECT_TRUE(listed("nvreload_fixed"));

  TFileList alert;
  alert.Path = threat;
  alert.VirusName = "Demo.Reload";
  alert.Row = form().List1.Add("Infected with Demo.Reload", true);
  ASSERT_TRUE(shared.scan.alerts.Record(alert));
  form().Button2.SetEnabled(true);
  ui.answers = {IDYES, IDOK};
  Click(form().Button2);   // "Fix"
  ASSERT_FALSE(ReadRegValue(HKEY_CURRENT_USER, run, "nvreload_fixed").has_value());
  EXPECT_FALSE(listed("nvreload_fixed"));
  EXPECT_EQ(windows->frmMain.Lists().startupRegistry.size(),
            static_cast<std::size_t>(windows->frmMain.ListView1.RowCount()));
}

}  // namespace
}  // namespace norvane::testing
