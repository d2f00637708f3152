// The windowed start-up as the program runs it, on a scripted seam and with the
// system name fed in.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/application.h"
#include "app/language_file.h"
#include "app/language_walk.h"
#include "app/option_keys.h"
#include "option_value_guard.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

// What one top-level window looked like while the loop ran, copied by value because the main
// window is already closed when the test looks at it.
struct WindowState {
  std::string className;
  std::string caption;
  bool visible;
};
// Global because a timer callback has no place for a pointer to the test. It holds the last run
// only and is read after RunAndClose has returned.
std::vector<WindowState> seenWhileRunning;

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM) {
  // A caption of more than 127 characters would be cut here; the expected ones are far shorter.
  char cls[64] = {}, caption[128] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  GetWindowTextA(hwnd, caption, sizeof caption);
  seenWhileRunning.push_back({cls, caption, IsWindowVisible(hwnd) != FALSE});
  // TRUE keeps the enumeration going; FALSE would stop it at the first window.
  return TRUE;
}

// Runs inside the message loop: notes the windows, then closes the main window.
// Start-up itself processes messages (the first refreshes of the main window), so
// the timer may tick before the main window is shown; it then waits for the next
// tick, for about half a minute at most.
int ticksBeforeShown = 0;
void CALLBACK CloseMainWindow(HWND, UINT, UINT_PTR id, DWORD) {
  const HWND main = FindWindowA("TForm1", nullptr);
  // The counter moves only while the main window is missing or hidden. At 100 ms a tick, the 300th
  // such tick comes after about 30 seconds and falls through, so the timer ends even if the window
  // is not shown.
  if ((!main || !IsWindowVisible(main)) && ++ticksBeforeShown < 300) return;
  // Several start-ups run in one process, so each must begin with the full waiting time.
  ticksBeforeShown = 0;
  // The timer belongs to no window, so the id handed to this callback is what identifies it.
  // Without this call it would go on ticking into later tests.
  KillTimer(nullptr, id);
  seenWhileRunning.clear();
  EnumThreadWindows(GetCurrentThreadId(), CollectWindow, 0);
  // Posted rather than sent, so that the close is handled by the message loop after this callback
  // has returned.
  PostMessageA(FindWindowA("TForm1", nullptr), WM_CLOSE, 0, 0);
}

// Gives each test its own program folder and a scripted seam that records messages and launches.
// The queue is emptied on both sides of a test, because a quit message left behind would end the
// next test's message loop at once.
class WindowedStartup : public ::testing::Test {
 protected:
  void SetUp() override { DrainQueue(); }
  void TearDown() override { DrainQueue(); }

  // Folder() ends in a backslash, so the file name can be appended directly.
  StartupContext Context() const { return {{}, folder.Folder() + "norvane.exe", folder.Folder()}; }
  // A whole start-up that closes its main window once the loop runs.
  int RunAndClose(WindowsStartup& hooks) {
    // Must be set before RunStartup, which returns only when its loop has ended. With no window
    // given, the ticks arrive in this thread's queue and are dispatched by whichever loop is
    // running, even one inside start-up.
    SetTimer(nullptr, 0, 100, CloseMainWindow);
    return RunStartup(Context(), hooks);
  }

  TempFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  ui::ScriptedInteraction ui;
};

// No closing timer is set here: a refused system has to return by itself, and one let through
// would wait in the loop with nobody to close it.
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
    // A new seam for each name, so the count of one message below belongs to this name alone.
    ui::ScriptedInteraction seam;
    WindowsStartup hooks(seam, [&] { return std::string(c.name); });
    EXPECT_EQ(RunStartup(Context(), hooks), 1) << c.name;
    ASSERT_EQ(seam.messages.size(), 1u) << c.name;
    // The same words as slot 61 of the default message texts.
    EXPECT_EQ(seam.messages[0].text, "Norvane Pro v4 only supports Microsoft Windows XP, Vista and Win7 platform.");
    EXPECT_EQ(seam.messages[0].caption, "Norvane Pro");
    EXPECT_EQ(seam.messages[0].icon(), static_cast<UINT>(MB_ICONERROR));
    EXPECT_TRUE(seam.messages[0].onTop());
    ASSERT_NE(hooks.windows(), nullptr);
    // The main window is already made when the system is refused, but it stays hidden and the
    // other ten are not created.
    EXPECT_EQ(hooks.windows()->CreatedCount(), 1) << "no other window is created";
    EXPECT_FALSE(hooks.windows()->form1.Visible());
  }
}

// Only the named old systems are refused. A name that is unknown, or even empty, starts normally
// and shows no message.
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
  // Class name and caption of each window. They are looked up by class, so the order of the
  // enumeration does not matter and further windows of the thread do no harm.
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
    // True for TForm1 and false for the other ten, so this one line checks both the shown window
    // and the hidden ones.
    EXPECT_EQ(it->visible, cls == "TForm1") << cls;
  }
  // The hooks still own the windows after the loop, so the form can be asked although its window
  // was closed.
  EXPECT_FALSE(hooks.windows()->form1.Visible()) << "closed";
}

// The sample database is deliberately not added, so files.dat is missing from the folder. The
// error goes to the seam as a recorded message, and start-up continues to the full eleven windows
// and exit code 0.
TEST_F(WindowedStartup, MissingDatabaseIsReportedAndTheWindowStillOpens) {
  WindowsStartup hooks(ui, [] { return std::string("Microsoft Windows 7"); });
  ASSERT_EQ(RunAndClose(hooks), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  // Only the file name is looked for, so the rest of the wording may change without breaking this
  // test.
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
  // Calls the hook directly instead of going through RunStartup, so the default texts and the
  // program folder have to be filled in first, as above. The main window is not shown on this
  // path.
  hooks.CreateWindows(Context(), objects);
  EXPECT_FALSE(objects.databaseLoaded);
  EXPECT_EQ(objects.database.size(), 0u);
  EXPECT_EQ(hooks.windows()->form1.Label2.Caption(), "Last Update: ") << "design text until shown";

  // The temporary stream closes at the end of the statement, so the file of zero bytes is on disk
  // before the second set of windows is made.
  std::ofstream(folder.Folder() + "files.dat", std::ios::binary) << "";   // present but empty
  SharedObjects second;
  second.texts.AssignDefaults();
  second.programFolder = folder.Folder();
  WindowsStartup again(ui, [] { return std::string("Microsoft Windows 7"); });
  again.CreateWindows(Context(), second);
  EXPECT_EQ(second.database.size(), 0u);
  // Being present is not enough: a file without content leaves the same state as a missing one.
  EXPECT_FALSE(second.databaseLoaded) << "an empty file is no database";
}

TEST_F(WindowedStartup, SettingsComeFromTheIniFileInTheProgramFolder) {
  folder.AddSampleDatabase();
  // Replaces the ini file that TempFolder wrote, so the empty update server has to be repeated to
  // keep the test off the network.
  std::ofstream(folder.Folder() + "norvane.ini") << "[Settings]\r\nMakerSite=http://maker.test\r\nUpdateServer=\r\n";
  SharedObjects objects;
  objects.texts.AssignDefaults();
  objects.programFolder = folder.Folder();
  WindowsStartup hooks(ui, [] { return std::string("Microsoft Windows 7"); });
  hooks.CreateWindows(Context(), objects);
  EXPECT_EQ(objects.settings.makerSite, "http://maker.test");
  // The ini file has no entry for this setting, so the built-in default is expected.
  EXPECT_EQ(objects.settings.quarantinePassword, "90618357");
  hooks.windows()->form1.xpButton3Click();
  ASSERT_EQ(ui.launches.size(), 1u);
  // The page name is added to the configured site, and the seam records the launch instead of
  // opening a browser.
  EXPECT_EQ(ui.launches[0].file, "http://maker.test/reportbug.php");
}

// What the language files and the tests see of a window: each component in
// creation order with its kind, name, caption, hint and show-hint.
std::vector<std::string> ComponentsOf(const ui::Form& form) {
  // One line of text per component makes a failed comparison readable. A component of kind 5 named
  // Button17, with caption S0 and no hint, gives "5 Button17 [S0] [] no hint".
  std::vector<std::string> seen;
  for (const ui::Component* c : form.components()) {
    seen.push_back(std::to_string(static_cast<int>(c->kind())) + " " + c->name() + " [" + c->Caption() + "] [" +
                   c->hint + "] " + (c->showHint ? "shows hint" : "no hint"));
  }
  return seen;
}

std::vector<std::string> TextsOf(const std::vector<LanguageText>& places) {
  std::vector<std::string> texts;
  // Each place is read through its getter at this moment, so the result shows the present texts
  // and not those from when the list was built.
  for (const auto& place : places) texts.push_back(place.get());
  return texts;
}

// The eleven windows made at once, as the tests make them, to hold the start-up's
// windows against.
struct WholeWindows {
  // The texts, the folder and the cleared update server must be in place before CreateAll, since
  // the windows are built on these shared objects. The caller's ui must outlive this struct.
  explicit WholeWindows(ui::Interaction& ui, const std::string& programFolder) {
    shared.texts.AssignDefaults();
    shared.programFolder = programFolder;
    shared.settings.updateServer.clear();
    windows = std::make_unique<ProgramWindows>(ui, shared, [] { return std::string("Microsoft Windows 7"); });
    windows->CreateAll();
  }
  // Declared before the windows so that it is destroyed after them.
  SharedObjects shared;
  std::unique_ptr<ProgramWindows> windows;
};

// Each window the user does not see at start-up, and how it is first opened.
struct FirstOpening {
  const char* what;
  // Finds the same window in whichever set is passed in, so one entry serves both the start-up's
  // windows and the reference ones.
  ui::Form& (*window)(ProgramWindows&);
  void (*open)(ProgramWindows&);
};

// Holds the nine windows left unfinished at start-up; the main window and the Upgrading window are
// absent because they are complete from the beginning. Where the user would press a button, the
// entry clicks it, so the real handler does the opening.
const FirstOpening kFirstOpenings[] = {
    {"Select language, from the system menu", [](ProgramWindows& w) -> ui::Form& { return w.formL; },
     [](ProgramWindows& w) { w.form1.ShowLanguageWindow(); }},
    {"Ignore list, from the system menu", [](ProgramWindows& w) -> ui::Form& { return w.formIG; },
     [](ProgramWindows& w) { w.form1.ShowIgnoreListWindow(); }},
    {"Scan with Options, from the system menu", [](ProgramWindows& w) -> ui::Form& { return w.optscan; },
     [](ProgramWindows& w) { w.form1.ShowScanOptionsWindow(); }},
    {"Quarantine Manager, from its button", [](ProgramWindows& w) -> ui::Form& { return w.form9; },
     [](ProgramWindows& w) { Click(w.form1.xpButton6); }},
    {"Runtime & Process Manager, from Details", [](ProgramWindows& w) -> ui::Form& { return w.frmMain; },
     [](ProgramWindows& w) { Click(w.form1.xpButton14); }},
    {"Report Manager, from Full report log", [](ProgramWindows& w) -> ui::Form& { return w.formR; },
     [](ProgramWindows& w) { Click(w.form1.Button10); }},
    {"full scan window, offered after a scan", [](ProgramWindows& w) -> ui::Form& { return w.form3; },
     [](ProgramWindows& w) { w.actions.Scanner().showFullScan(); }},
    {"Log Optimizer, from the Report Manager", [](ProgramWindows& w) -> ui::Form& { return w.form12; },
     [](ProgramWindows& w) { w.form12.Show(); }},
    {"action window, armed after an update offer", [](ProgramWindows& w) -> ui::Form& { return w.form2; },
     [](ProgramWindows& w) { w.form2.ArmTimer(); }},
};

// Start-up makes the main window and the Upgrading window whole; the other nine
// are top-level windows only (found by class and caption, hidden) until first
// opened, and then hold exactly what a window made at once holds.
TEST_F(WindowedStartup, HiddenWindowsGetTheirControlsWhenFirstOpened) {
  folder.AddSampleDatabase();
  SharedObjects objects;
  objects.texts.AssignDefaults();
  objects.programFolder = folder.Folder();
  WindowsStartup hooks(ui, [] { return std::string("Microsoft Windows 7"); });
  hooks.CreateWindows(Context(), objects);
  ProgramWindows& started = *hooks.windows();
  EXPECT_TRUE(started.form1.IsComplete());
  EXPECT_TRUE(started.form4.IsComplete()) << "its creation arms the automatic update check";
  // All nine are checked before any is opened, so one opening cannot hide that another window was
  // completed too early.
  for (const auto& opening : kFirstOpenings) {
    const ui::Form& form = opening.window(started);
    EXPECT_TRUE(IsWindow(form.hwnd())) << opening.what;
    EXPECT_FALSE(form.IsComplete()) << opening.what;
    EXPECT_FALSE(form.Visible()) << opening.what;
  }

  // A seam of its own keeps the reference windows' messages apart, so the two counts can be
  // compared at the end.
  ui::ScriptedInteraction wholeUi;
  WholeWindows whole(wholeUi, folder.Folder());
  for (const auto& opening : kFirstOpenings) {
    opening.open(started);
    // The reference window takes the same action, so whatever opening itself changes, such as a
    // caption or a filled list, is the same on both sides.
    opening.open(*whole.windows);
    ui::Form& opened = opening.window(started);
    ui::Form& reference = opening.window(*whole.windows);
    EXPECT_TRUE(opened.IsComplete()) << opening.what;
    EXPECT_EQ(ComponentsOf(opened), ComponentsOf(reference)) << opening.what;
    // Compared with the reference instead of expected to be true, because arming the action
    // window's timer need not show it.
    EXPECT_EQ(opened.Visible(), reference.Visible()) << opening.what;
    EXPECT_EQ(opened.Caption(), reference.Caption()) << opening.what;
    // Hidden again so that each opening starts with the earlier windows out of the way.
    opened.Hide();
    reference.Hide();
  }
  EXPECT_EQ(ui.messages.size(), wholeUi.messages.size());
}

// A stored language reaches every window it covers, whether the window was made
// at start-up or is first opened afterwards, exactly as it reaches windows made
// at once; a language chosen later reaches the windows not opened yet too.
TEST_F(WindowedStartup, WindowsOpenedLaterShowTheLanguageAppliedBefore) {
  folder.AddSampleDatabase();
  // The value lies in the current user's registry, outside the test folder; the guard puts the
  // user's own choice back when the test ends, even after a failed assertion.
  OptionValueGuard storedLanguage{kLanguageOptionsKey, kLanguageValue};
  storedLanguage.Remove();
  ui::ScriptedInteraction wholeUi;
  WholeWindows whole(wholeUi, folder.Folder());
  // A language file needs one line for each place it covers, so the count is taken from the
  // program and not fixed here.
  const std::size_t textCount = whole.windows->LanguageTexts(whole.shared.texts).size();
  const auto writeLanguage = [&](const std::string& name, const std::string& prefix) {
    std::string text = "Test language\r\nbegin():\r\n";
    // Each text carries its file and its position: S0, S1, S2 for the stored language and C0, C1,
    // C2 for the chosen one. A wrong caption therefore tells which line it came from.
    for (std::size_t i = 0; i < textCount; ++i) text += prefix + std::to_string(i) + "\r\n";
    const auto image = PackLanguageTemplate(text);
    fs::create_directories(fs::path(folder.Folder()) / "Languages");
    // Binary mode, because the packed bytes must reach the disk without line-end translation.
    std::ofstream(folder.Folder() + "Languages\\" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  };
  writeLanguage("stored.vlng", "S");
  writeLanguage("chosen.vlng", "C");

  // Round one tests the stored language and round two the one chosen later. The start-up windows
  // are made anew each round, while the reference set is kept and goes from the S texts to the C
  // texts.
  for (const char* language : {"stored.vlng", "chosen.vlng"}) {
    const bool atStartup = std::string(language) == "stored.vlng";
    // In the second round nothing is stored, so ApplySavedLanguage has no saved choice to use and
    // the C texts can come only from the explicit call further down.
    if (atStartup) storedLanguage.SetString(language);
    else storedLanguage.Remove();
    SharedObjects objects;
    objects.texts.AssignDefaults();
    objects.programFolder = folder.Folder();
    WindowsStartup hooks(ui, [] { return std::string("Microsoft Windows 7"); });
    hooks.CreateWindows(Context(), objects);
    hooks.ApplySavedLanguage(objects);
    ProgramWindows& started = *hooks.windows();
    // Applied while the nine windows still lack their controls, so they must pick the language up
    // when they are opened below.
    if (!atStartup) started.formL.ApplyLanguageFile(started.formL.LanguagesFolder() + language);
    whole.windows->formL.ApplyLanguageFile(whole.windows->formL.LanguagesFolder() + language);

    const char* prefix = atStartup ? "S" : "C";
    // The first line of the file, number 0, belongs to this button. It shows that the file was
    // really applied, which comparing the two sets alone would not prove.
    EXPECT_EQ(started.form1.Button17.Caption(), std::string(prefix) + "0") << language;
    for (const auto& opening : kFirstOpenings) {
      opening.open(started);
      opening.open(*whole.windows);
      EXPECT_EQ(ComponentsOf(opening.window(started)), ComponentsOf(opening.window(*whole.windows)))
          << language << ": " << opening.what;
      opening.window(started).Hide();
      opening.window(*whole.windows).Hide();
    }
    // The main window's task label is written by each task refresh, which the
    // two sets of windows made at different times: the others are compared.
    for (const auto& opening : kFirstOpenings) {
      // A second pass, made after all nine have been opened and hidden, so a later opening that
      // disturbed the texts of an earlier window would show here.
      EXPECT_EQ(TextsOf(FormLanguageTexts(opening.window(started))),
                TextsOf(FormLanguageTexts(opening.window(*whole.windows))))
          << language << ": " << opening.what;
    }
    EXPECT_EQ(started.frmMain.Caption(), whole.windows->frmMain.Caption()) << language;
    // The language also replaces the message texts in the shared objects, not only what the
    // windows display.
    EXPECT_EQ(objects.texts[2], whole.shared.texts[2]) << language;
  }
}

}  // namespace
}  // namespace norvane::testing
