// The windowed start-up as the program runs it, on a scripted seam and with the
// system name fed in.
#include <gtest/gtest.h>

#include <fstream>

#include "app/application.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

struct WindowState {
  std::string className;
  std::string caption;
  bool visible;
};
std::vector<WindowState> seenWhileRunning;

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM) {
  char cls[64] = {}, caption[128] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  GetWindowTextA(hwnd, caption, sizeof caption);
  seenWhileRunning.push_back({cls, caption, IsWindowVisible(hwnd) != FALSE});
  return TRUE;
}

// Runs inside the message loop: notes the windows, then closes the main window.
// Start-up itself processes messages (the first refreshes of the main window), so
// the timer may tick before the main window is shown; it then waits for the next
// tick, for about half a minute at most.
int ticksBeforeShown = 0;
void CALLBACK CloseMainWindow(HWND, UINT, UINT_PTR id, DWORD) {
  const HWND main = FindWindowA("TForm1", nullptr);
  if ((!main || !IsWindowVisible(main)) && ++ticksBeforeShown < 300) return;
  ticksBeforeShown = 0;
  KillTimer(nullptr, id);
  seenWhileRunning.clear();
  EnumThreadWindows(GetCurrentThreadId(), CollectWindow, 0);
  PostMessageA(FindWindowA("TForm1", nullptr), WM_CLOSE, 0, 0);
}

class WindowedStartup : public ::testing::Test {
 protected:
  void SetUp() override { DrainQueue(); }
  void TearDown() override { DrainQueue(); }

  StartupContext Context() const { return {{}, folder.Folder() + "norvane.exe", folder.Folder()}; }
  // A whole start-up that closes its main window once the loop runs.
  int RunAndClose(WindowsStartup& hooks) {
    SetTimer(nullptr, 0, 100, CloseMainWindow);
    return RunStartup(Context(), hooks);
  }

  TempFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  ui::ScriptedInteraction ui;
};

TEST_F(WindowedStartup, UnsupportedSystemsEndWithExitCodeOne) {
  const struct {
    const char* name;
    bool refused;
  } cases[] = {
      {"Microsoft Windows 2000", true},
      {"Microsoft Windows Millennium Edition", true},
      {"Microsoft Windows 95 OSR2", true},
      {"Microsoft Windows 98 SE", true},
  };
  folder.AddSampleDatabase();
  for (const auto& c : cases) {
    ui::ScriptedInteraction seam;
    WindowsStartup hooks(seam, [&] { return std::string(c.name); });
    EXPECT_EQ(RunStartup(Context(), hooks), 1) << c.name;
    ASSERT_EQ(seam.messages.size(), 1u) << c.name;
    EXPECT_EQ(seam.messages[0].text, "Norvane Pro v4 only supports Microsoft Windows XP, Vista and Win7 platform.");
    EXPECT_EQ(seam.messages[0].caption, "Norvane Pro");
    EXPECT_EQ(seam.messages[0].icon(), static_cast<UINT>(MB_ICONERROR));
    EXPECT_TRUE(seam.messages[0].onTop());
    ASSERT_NE(hooks.windows(), nullptr);
    EXPECT_EQ(hooks.windows()->CreatedCount(), 1) << "no other window is created";
    EXPECT_FALSE(hooks.windows()->form1.Visible());
  }
}

TEST_F(WindowedStartup, OtherSystemsStartAndEndWithExitCodeZero) {
  folder.AddSampleDatabase();
  for (const char* name : {"Microsoft Windows Server 2003", "Microsoft Windows NT", "", "Microsoft Windows XP"}) {
    ui::ScriptedInteraction seam;
    WindowsStartup hooks(seam, [&] { return std::string(name); });
    EXPECT_EQ(RunAndClose(hooks), 0) << name;
    EXPECT_TRUE(seam.messages.empty()) << name;
    EXPECT_EQ(hooks.windows()->CreatedCount(), 11) << name;
  }
}

TEST_F(WindowedStartup, ElevenWindowsExistAndOnlyTheMainOneIsShown) {
  folder.AddSampleDatabase();
  WindowsStartup hooks(ui, [] { return std::string("Microsoft Windows 7"); });
  ASSERT_EQ(RunAndClose(hooks), 0);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"TForm1", "Norvane Pro - SE"},
      {"TForm2", "Select your action"},
      {"TForm3", "Full scan process!"},
      {"TForm4", "Upgrading..."},
      {"TForm9", "Quarantine Manager"},
      {"TfrmMain", "Runtime & Process Manager"},
      {"TForm12", "Log Optimizer"},
      {"TFormIG", "Ignore list (Built 20.03.2006)"},
      {"TFormL", "Select language"},
      {"TFormR", "Report Manager"},
      {"Toptscan", "Scan with Options"},
  };
  for (const auto& [cls, caption] : expected) {
    auto it = std::find_if(seenWhileRunning.begin(), seenWhileRunning.end(),
                           [&](const WindowState& w) { return w.className == cls; });
    ASSERT_NE(it, seenWhileRunning.end()) << cls;
    EXPECT_EQ(it->caption, caption) << cls;
    EXPECT_EQ(it->visible, cls == "TForm1") << cls;
  }
  EXPECT_FALSE(hooks.windows()->form1.Visible()) << "closed";
}

TEST_F(WindowedStartup, MissingDatabaseIsReportedAndTheWindowStillOpens) {
  WindowsStartup hooks(ui, [] { return std::string("Microsoft Windows 7"); });
  ASSERT_EQ(RunAndClose(hooks), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("files.dat"), std::string::npos) << ui.messages[0].text;
  EXPECT_EQ(ui.messages[0].caption, "Norvane Pro v4 - SE");
  EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONERROR));
  auto main = std::find_if(seenWhileRunning.begin(), seenWhileRunning.end(),
                           [](const WindowState& w) { return w.className == "TForm1"; });
  ASSERT_NE(main, seenWhileRunning.end());
  EXPECT_TRUE(main->visible);
  EXPECT_EQ(hooks.windows()->CreatedCount(), 11);
  // Shown: the date line is what the header reader gives for an empty database.
  EXPECT_EQ(hooks.windows()->form1.Label2.Caption(), "Last Update: Error");
  EXPECT_EQ(hooks.windows()->form1.sb1.PanelText(2), "Last Update: Error");
}

TEST_F(WindowedStartup, MissingDatabaseIsKeptAsNotLoaded) {
  SharedObjects objects;
  objects.texts.AssignDefaults();
  objects.programFolder = folder.Folder();
  WindowsStartup hooks(ui, [] { return std::string("Microsoft Windows 7"); });
  hooks.CreateWindows(Context(), objects);
  EXPECT_FALSE(objects.databaseLoaded);
  EXPECT_EQ(objects.database.size(), 0u);
  EXPECT_EQ(hooks.windows()->form1.Label2.Caption(), "Last Update: ") << "design text until shown";

  std::ofstream(folder.Folder() + "files.dat", std::ios::binary) << "";   // present but empty
  SharedObjects second;
  second.texts.AssignDefaults();
  second.programFolder = folder.Folder();
  WindowsStartup again(ui, [] { return std::string("Microsoft Windows 7"); });
  again.CreateWindows(Context(), second);
  EXPECT_EQ(second.database.size(), 0u);
  EXPECT_FALSE(second.databaseLoaded) << "an empty file is no database";
}

TEST_F(WindowedStartup, SettingsComeFromTheIniFileInTheProgramFolder) {
  folder.AddSampleDatabase();
  std::ofstream(folder.Folder() + "norvane.ini") << "[Settings]\r\nMakerSite=http://maker.test\r\nUpdateServer=\r\n";
  SharedObjects objects;
  objects.texts.AssignDefaults();
  objects.programFolder = folder.Folder();
  WindowsStartup hooks(ui, [] { return std::string("Microsoft Windows 7"); });
  hooks.CreateWindows(Context(), objects);
  EXPECT_EQ(objects.settings.makerSite, "http://maker.test");
  EXPECT_EQ(objects.settings.quarantinePassword, "90618357");
  hooks.windows()->form1.xpButton3Click();
  ASSERT_EQ(ui.launches.size(), 1u);
  EXPECT_EQ(ui.launches[0].file, "http://maker.test/reportbug.php");
}

}  // namespace
}  // namespace norvane::testing
