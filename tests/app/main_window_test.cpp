/*
 * Drives the main window with window messages, clicks and direct timer calls, then checks
 * captions, pages, hints, timers and the hooks that were called. The fixture prepares a program
 * folder with a sample database and the default texts before the windows are created, because
 * creation already loads the database and shows its date. Message boxes and page launches end up
 * in a scripted interaction object, and the work behind the buttons in a recorder that keeps the
 * names of the calls. Tests change shared texts, flags or outcomes, act on the form and compare
 * what it shows or recorded. Where the first activation or a missing companion window matters, a
 * test builds a second form on its own shared objects.
 */
#include <gtest/gtest.h>

#include "database/data_file.h"
#include "remedy/retry_clock.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The message queue belongs to the thread, not to a window, so it is emptied before the test
    // builds its windows.
    DrainQueue();
    folder.AddSampleDatabase();
    shared.texts.AssignDefaults();
    shared.programFolder = folder.Folder();
    // The lambda captures the fixture and returns systemName as it stands at the time of the call,
    // so the fixture must outlive the windows.
    windows = std::make_unique<ProgramWindows>(ui, shared, [this] { return systemName; });
    // The recorder goes in before creation and activation, so that hooks called during either one
    // are recorded.
    windows->form1.SetActions(actions);
    windows->CreateAll();
    // As for a user: the window is active before its buttons are clicked.
    SendMessageA(form().hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    // The first activation refreshes the task and startup lists. Without this line those two calls
    // would precede whatever a test expects, and comparisons of the whole call list would fail.
    actions.calls.clear();
  }
  void TearDown() override {
    // The windows go first, while ui, shared and actions still exist. Left to member destruction,
    // actions would end before windows because it is declared later. The queue is drained
    // afterwards to catch what the closing windows leave behind.
    windows.reset();
    DrainQueue();
  }
  TForm1& form() { return windows->form1; }

  // Evaluated when the fixture is constructed, once for each test, so the folder carries the name
  // of the running test.
  TempFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  ui::ScriptedInteraction ui;
  SharedObjects shared;
  std::string systemName = "Microsoft Windows 7 x64 Edition";
  std::unique_ptr<ProgramWindows> windows;
  // With a null form the recorder stores bare names such as "Fix". Given a form, it appends the
  // page showing at the time of the call, as in "QuickScan@1".
  RecordingActions actions{nullptr};
};

// Reads the header from files.dat through its own stream instead of from shared.database, so the
// date checks compare the window with the file and not with the window's own load.
std::string SampleHeader() {
  DatabaseStream stream;
  LoadDataFile(stream, ProgramFolder() + "files.dat");
  return ReadDbHeader(stream, "none");
}

TEST_F(MainWindow, CreationLoadsTheDatabaseAndShowsItsDate) {
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(shared.databaseLoaded);
  EXPECT_GT(shared.database.size(), 0u);
  // The prefix is the default text of slot 62. The label and panel 2 of the status bar must show
  // the same string.
  const std::string date = "Last Update: " + SampleHeader();
  EXPECT_EQ(form().Label2.Caption(), date);
  EXPECT_EQ(form().sb1.PanelText(2), date);
  EXPECT_EQ(form().sb1.PanelText(1), "Norvane Pro - SE");
  EXPECT_EQ(form().sb1.PanelCount(), 3);
  EXPECT_EQ(form().Caption(), "Norvane Pro - SE");
  EXPECT_EQ(form().ClientSize().cx, 605);
  EXPECT_EQ(form().ClientSize().cy, 300);
  EXPECT_EQ(form().Note1.PageCount(), 6);
  EXPECT_EQ(form().Note1.PageIndex(), TForm1::kWelcomePage);
}

TEST_F(MainWindow, ShowAndResizeRefreshTheDateAndTheWelcomeCaption) {
  shared.texts.Set(178, "Willkommen");
  shared.texts.Set(62, "Stand: ");
  // Cleared by hand, so that the true value checked below can only come from Show.
  shared.scan.abortRequested = false;
  form().Show();
  EXPECT_TRUE(shared.scan.abortRequested) << "no scan counts as running once shown";
  EXPECT_EQ(form().GroupBox1.Caption(), "Willkommen");
  EXPECT_EQ(form().Label2.Caption(), "Stand: " + SampleHeader());
  shared.texts.Set(178, "Bienvenue");
  // Sends only the message, with the width in the low word and the height in the high word. The
  // size equals the one the window was created with, so the refresh must follow from WM_SIZE
  // itself and not from a real change of size.
  SendMessageA(form().hwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(605, 300));
  EXPECT_EQ(form().GroupBox1.Caption(), "Bienvenue");
}

TEST_F(MainWindow, HintsOfTheButtonsStayInPanelZero) {
  TForm1& f = form();
  const struct {
    ui::Button& button;
    const char* hint;
  } cases[] = {
      {f.Button4, "Scan your computer for viruses."},   {f.Button7, "Update virus database via internet."},
      {f.Button8, "Manage active processes."},          {f.xpButton15, "Manage services."},
      {f.Button9, "Manage Windows startup files."},     {f.Button10, "Build full report log file."},
      {f.Button18, "About Norvane Pro."},               {f.xpButton3, "Report bug."},
      {f.xpButton4, "Report virus."},                   {f.xpButton6, "Quarantine"},
      {f.Button17, "Exit program."},                    {f.Button1, "Scan your computer for viruses."},
      {f.Button3, "Abort scanning."},                   {f.Button2, "Fix alerts."},
      {f.xpButton5, "Add alerts to quarantine."},       {f.Button6, "Back to main window."},
      {f.Button13, "Back to main window."},             {f.Button16, "Back to main window."},
      {f.Button19, "Back to main window."},             {f.xpButton8, "Back to main window."},
      {f.Button11, "Terminate selected tasks."},        {f.Button12, "Refresh task list."},
      {f.Button14, "Delete selected startup values."},  {f.Button15, "Refresh Windows startup list."},
      {f.xpButton14, "Details!"},                       {f.xpButton13, "Details!"},
      {f.xpButton12, "Refresh Services list!"},         {f.xpButton11, "Restart service list!"},
      {f.xpButton9, "Stop selected service!"},          {f.xpButton10, "Start selected service!"},
  };
  for (const auto& c : cases) {
    // The message goes straight to the button, so neither the real cursor nor the visible page
    // matters. Buttons on pages that are not showing are covered too.
    SendMessageA(c.button.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(f.sb1.PanelText(0), c.hint) << c.button.name();
  }
  // The loop ended on the hint of xpButton10, so a known hint is put back before the mouse moves
  // to the page.
  SendMessageA(f.Button7.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  // The mouse leaves for the page underneath: the hint stays.
  SendMessageA(f.Note1.Page(0).hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
  EXPECT_EQ(f.sb1.PanelText(0), "Update virus database via internet.");
  // Read when shown: a language applied later shows in the next hint.
  shared.texts.Set(76, "Aktualisieren.");
  // Slot 76 holds the hint of Button7. The panel already shows the old text, so only a fresh
  // lookup can produce the new one.
  SendMessageA(f.Button7.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(f.sb1.PanelText(0), "Aktualisieren.");
}

TEST_F(MainWindow, FixAndAddToQuarantineAreEnabledTogether) {
  TForm1& f = form();
  EXPECT_FALSE(f.Button2.Enabled());
  EXPECT_FALSE(f.xpButton5.Enabled());
  EXPECT_FALSE(f.Button3.Enabled());
  EXPECT_TRUE(f.Button1.Enabled());
  // Only "Fix" is set here; xpButton5 has to follow by itself.
  f.Button2.SetEnabled(true);
  EXPECT_TRUE(f.xpButton5.Enabled());
  // The native call goes past SetEnabled. The coupling must therefore react to the state of the
  // window, not just to the setter.
  EnableWindow(f.Button2.hwnd(), FALSE);   // whoever disables "Fix"
  EXPECT_FALSE(f.xpButton5.Enabled());
}

TEST_F(MainWindow, ResultsMenuFixesAndQuarantinesLikeTheButtons) {
  TForm1& f = form();
  // The third item, "Add to ignore list", has tests of its own with the ignore lists.
  ASSERT_EQ(f.ScanMenu.items().size(), 3u);
  // The size assertion above ends the test if the count differs, so indexes 0 to 2 are valid from
  // here on.
  ui::MenuItem& mm1 = *f.ScanMenu.items()[0];
  ui::MenuItem& mm2 = *f.ScanMenu.items()[1];
  EXPECT_EQ(mm1.name(), "mm1");
  EXPECT_EQ(mm1.Caption(), "Fix current threats");
  EXPECT_EQ(mm2.name(), "mm2");
  EXPECT_EQ(mm2.Caption(), "Add to Quarantine");
  EXPECT_EQ(f.ScanMenu.items()[2]->name(), "mm3");
  EXPECT_EQ(f.List1.popupMenu, &f.ScanMenu);

  // Disabled with "Fix": a click before a scan found anything does nothing.
  mm1.Click();
  mm2.Click();
  EXPECT_TRUE(actions.calls.empty());
  // Enabling the button is enough to enable both menu items; the test never enables them directly.
  f.Button2.SetEnabled(true);
  EXPECT_TRUE(mm1.Enabled());
  EXPECT_TRUE(mm2.Enabled());
  mm1.Click();
  mm2.Click();
  // One entry per click, in click order: the two clicks made while disabled left nothing behind.
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"Fix", "AddToQuarantine"}));
  f.Button2.SetEnabled(false);
  EXPECT_FALSE(mm1.Enabled());
}

TEST_F(MainWindow, EveryBackButtonReturnsToTheWelcomePage) {
  TForm1& f = form();
  const struct {
    int page;
    ui::Button& back;
  } cases[] = {{TForm1::kScanPage, f.Button6},    {TForm1::kTaskPage, f.Button13},
               {TForm1::kStartupPage, f.Button16}, {TForm1::kAboutPage, f.Button19},
               {TForm1::kServicePage, f.xpButton8}};
  // The notebook has six pages, and the five besides the welcome page each have a case. The page
  // is set first, so the return must come from the click.
  for (const auto& c : cases) {
    f.Note1.SetPageIndex(c.page);
    Click(c.back);
    EXPECT_EQ(f.Note1.PageIndex(), TForm1::kWelcomePage) << c.back.name();
  }
}

TEST_F(MainWindow, NavigationButtonsSwitchPagesAndStartTheirActions) {
  // Built with the form, so each entry tells which page was up when the hook ran. "QuickScan@1"
  // means the scan page was already showing, while "RefreshTasks@0" means the welcome page still
  // was.
  RecordingActions recording(&form());
  form().SetActions(recording);
  TForm1& f = form();
  const struct {
    ui::Button& button;
    int page;
    std::vector<std::string> calls;
  } cases[] = {
      {f.Button4, TForm1::kScanPage, {"QuickScan@1"}},   // page first, then the scan
      {f.Button8, TForm1::kTaskPage, {"RefreshTasks@0"}},   // refresh first, then the page
      {f.xpButton15, TForm1::kServicePage, {"RefreshServices@0"}},
      {f.Button9, TForm1::kStartupPage, {}},
      {f.Button18, TForm1::kAboutPage, {}},
  };
  for (const auto& c : cases) {
    // Every case starts on page 0 with an empty list; otherwise the page suffix and the calls
    // could stem from the case before. An empty expected list means that the button only switches
    // the page.
    f.Note1.SetPageIndex(TForm1::kWelcomePage);
    recording.calls.clear();
    Click(c.button);
    EXPECT_EQ(f.Note1.PageIndex(), c.page) << c.button.name();
    EXPECT_EQ(recording.calls, c.calls) << c.button.name();
  }
}

TEST_F(MainWindow, PageButtonsCallTheirHooks) {
  TForm1& f = form();
  // "Fix" starts out disabled and takes xpButton5 with it. This one call makes both clickable for
  // the table below.
  f.Button2.SetEnabled(true);
  const struct {
    ui::Button& button;
    const char* call;
  } cases[] = {
      {f.Button1, "QuickScan"},         {f.Button2, "Fix"},
      {f.xpButton5, "AddToQuarantine"}, {f.Button11, "EndTasks"},
      {f.Button12, "RefreshTasks"},     {f.Button14, "DeleteStartupValues"},
      {f.Button15, "RefreshStartup"},   {f.xpButton12, "RefreshServices"},
      {f.xpButton11, "RestartSelectedService"}, {f.xpButton9, "StopSelectedService"},
      {f.xpButton10, "StartSelectedService"},
  };
  for (const auto& c : cases) {
    actions.calls.clear();
    Click(c.button);
    // Compares the whole list, so a second hook called by the same click would fail as well.
    EXPECT_EQ(actions.calls, std::vector<std::string>{c.call}) << c.button.name();
  }
}

TEST_F(MainWindow, AbortSetsTheAbortRequest) {
  shared.scan.abortRequested = false;
  // The abort button is disabled after creation, so it is enabled by hand here.
  form().Button3.SetEnabled(true);
  Click(form().Button3);
  EXPECT_TRUE(shared.scan.abortRequested);
}

TEST_F(MainWindow, ButtonsAndSystemMenuShowTheOtherWindowsWithoutWaiting) {
  TForm1& f = form();
  // Storing the action as a function lets button clicks and menu picks share one table. The
  // lambdas capture by reference, so the table must not outlive f and windows.
  const struct {
    std::function<void()> act;
    ui::Form& window;
    const char* what;
  } cases[] = {
      {[&] { Click(f.Button10); }, windows->formR, "Full report log"},
      {[&] { Click(f.xpButton6); }, windows->form9, "Quarantine"},
      {[&] { Click(f.xpButton14); }, windows->frmMain, "Details on the startup page"},
      {[&] { Click(f.xpButton13); }, windows->frmMain, "Details on the service page"},
      {[&] { f.SystemMenu.items()[0]->Click(); }, windows->formL, "Select language"},
      {[&] { f.SystemMenu.items()[1]->Click(); }, windows->formIG, "Ignore list"},
      {[&] { f.SystemMenu.items()[2]->Click(); }, windows->optscan, "Scan with Options"},
      {[&] { f.SystemMenu.items()[3]->Click(); }, windows->form9, "Quarantine Manager"},
      {[&] { f.SystemMenu.items()[4]->Click(); }, windows->frmMain, "Runtime & Process Manager"},
  };
  for (const auto& c : cases) {
    // Some windows occur more than once, frmMain three times and form9 twice. Without hiding, a
    // later case would pass on the visibility left by an earlier one.
    c.window.Hide();
    // Must return while the window is still open. A window shown modally would hold the loop here
    // until someone closed it.
    c.act();
    EXPECT_TRUE(c.window.Visible()) << c.what;
  }
  // Through the window's system menu as the user picks an item.
  windows->optscan.Hide();
  // Takes the route through the window procedure, which has to find the item by its id, whereas
  // the loop called Click on the item directly.
  SendMessageA(f.hwnd(), WM_SYSCOMMAND, static_cast<WPARAM>(f.SystemMenu.items()[2]->id()), 0);
  EXPECT_TRUE(windows->optscan.Visible());
  EXPECT_EQ(f.sb1.PanelText(0), "Select language.") << "the language item writes its hint";
}

TEST_F(MainWindow, ReportPagesOpenOnTheMakersSite) {
  Click(form().xpButton3);
  // Changed between the two clicks, so the second address shows that the setting is read at the
  // click. The page name is appended directly, hence the slash at the end of the setting.
  shared.settings.makerSite = "http://reports.test/";
  ui.launchesSucceed = false;   // a page the shell cannot open fails silently
  Click(form().xpButton4);
  // The launch that fails is recorded too, so two entries are expected, and the empty message list
  // at the end covers the failure.
  ASSERT_EQ(ui.launches.size(), 2u);
  EXPECT_EQ(ui.launches[0].verb, "open");
  EXPECT_EQ(ui.launches[0].file, "http://www.example.com/reportbug.php");
  EXPECT_EQ(ui.launches[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(ui.launches[1].file, "http://reports.test/reportvirus.php");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainWindow, UpdateButtonReportsTheOutcome) {
  const char* connectionError =
      "Cannot upgrade, please check your internet connection.\r\rTips:\r"
      "1. Check if some firewall is disable Norvane Pro internet connection.\r"
      "2. Open Microsoft Internet Explorer and Turn off option Work offline if it is active.\r"
      "3. Make sure that you have latest Microsoft Internet Explorer version.";
  // A null text marks an outcome that must stay silent. The loop leaves such a case before it
  // touches caption or icon.
  const struct {
    UpdateCheckOutcome outcome;
    const char* text;
    const char* caption;
    UINT icon;
  } cases[] = {
      {UpdateCheckOutcome::None, nullptr, nullptr, 0},
      {UpdateCheckOutcome::UpToDate, "Your version is already upgraded!", "Information", MB_ICONINFORMATION},
      {UpdateCheckOutcome::UpdateOffered, nullptr, nullptr, 0},
      {UpdateCheckOutcome::ListNotValid, connectionError, "Connection error", MB_ICONERROR},
  };
  for (const auto& c : cases) {
    ui.messages.clear();
    actions.calls.clear();
    actions.outcome = c.outcome;
    Click(form().Button7);
    // The check is started exactly once whatever its outcome; only the message afterwards differs.
    EXPECT_EQ(actions.calls, std::vector<std::string>{"StartUpdateCheck"});
    if (!c.text) {
      EXPECT_TRUE(ui.messages.empty()) << static_cast<int>(c.outcome);
      continue;
    }
    ASSERT_EQ(ui.messages.size(), 1u) << static_cast<int>(c.outcome);
    EXPECT_EQ(ui.messages[0].text, c.text);
    EXPECT_EQ(ui.messages[0].caption, c.caption);
    EXPECT_EQ(ui.messages[0].icon(), c.icon);
    EXPECT_TRUE(ui.messages[0].onTop());
  }
}

TEST_F(MainWindow, AutomaticUpdateCheckRunsOnceAfterShowing) {
  // The Upgrading window armed it at its creation.
  form().Show();
  EXPECT_TRUE(form().Timer3.Enabled());
  EXPECT_EQ(form().Timer3.Interval(), 2000u);
  actions.outcome = UpdateCheckOutcome::UpdateOffered;
  // Calls the handler directly instead of waiting out the two seconds.
  form().Timer3Timer();
  // The handler switches its own timer off, which is what limits the automatic check to a single
  // run.
  EXPECT_FALSE(form().Timer3.Enabled());
  EXPECT_EQ(actions.calls, std::vector<std::string>{"StartUpdateCheck"});
  EXPECT_TRUE(windows->form2.Timer1.Enabled()) << "update offered: the action window will show";

  // Arming needs both an offered update and a ticked c1. The call above had both, with c1 as
  // created; each case here lacks one of the two, so none may arm the timer.
  struct Case { UpdateCheckOutcome outcome; bool ticked; bool armed; } cases[] = {
      {UpdateCheckOutcome::UpdateOffered, false, false},
      {UpdateCheckOutcome::UpToDate, true, false},
      {UpdateCheckOutcome::None, true, false},
      {UpdateCheckOutcome::ListNotValid, true, false}};
  for (const auto& c : cases) {
    // The first check left this timer enabled, so it is switched off before each case.
    windows->form2.Timer1.SetEnabled(false);
    windows->form2.c1.SetChecked(c.ticked);
    actions.outcome = c.outcome;
    form().Timer3Timer();
    EXPECT_EQ(windows->form2.Timer1.Enabled(), c.armed) << static_cast<int>(c.outcome) << " " << c.ticked;
  }
}

TEST_F(MainWindow, WithoutArmingNoAutomaticCheckStarts) {
  // Separate shared objects and no companion windows: nothing arms Timer3, so showing the form
  // must leave it disabled.
  SharedObjects other;
  other.texts.AssignDefaults();
  other.programFolder = folder.Folder();
  TForm1 alone(ui, other, [] { return std::string("Microsoft Windows XP"); });
  alone.Create(TForm1::Options());
  alone.Show();
  EXPECT_FALSE(alone.Timer3.Enabled());
}

TEST_F(MainWindow, FirstActivationRefreshesTasksThenStartupIgnoringErrors) {
  SharedObjects other;
  other.texts.AssignDefaults();
  other.programFolder = folder.Folder();
  // The fixture's form has already used up its first activation in SetUp, so a new one is needed.
  TForm1 fresh(ui, other, [] { return std::string("Microsoft Windows XP"); });
  RecordingActions recording;
  // Makes the task refresh fail. The startup refresh must still follow, and no message may appear.
  recording.failTaskRefresh = true;
  fresh.SetActions(recording);
  fresh.Create(TForm1::Options());
  SendMessageA(fresh.hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  // The second activation must add nothing: two activations, but a single pair of calls.
  SendMessageA(fresh.hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"RefreshTasks", "RefreshStartup"}));
  EXPECT_TRUE(ui.messages.empty()) << "refresh errors are ignored here";
}

// Timer1 shows the fix's own clock; a count of its ticks (150 ticks of 10 ms
// would read 1.5 s) must never stand in for it.
TEST_F(MainWindow, Timer1ShowsTheFixClockNotACountOfItsTicks) {
  form().fixSeconds = 0;
  EXPECT_FALSE(form().Timer1.Enabled());
  EXPECT_EQ(form().Timer1.Interval(), 10u);
  // The messages are sent directly, so they reach the form although the timer is disabled and no
  // real time needs to pass. Without a clock they must leave the value alone.
  for (int i = 0; i < 150; ++i) SendMessageA(form().hwnd(), WM_TIMER, 1, 0);
  EXPECT_EQ(form().fixSeconds, 0) << "no fix running, nothing to show";

  RetryClock clock;
  clock.Start();
  // The form only borrows the clock, by pointer.
  form().fixClock = &clock;
  for (int i = 0; i < 150; ++i) SendMessageA(form().hwnd(), WM_TIMER, 1, 0);
  const double shown = form().fixSeconds;
  // The clock is a local that ends with this test, before TearDown destroys the form, so the
  // pointer is taken back first.
  form().fixClock = nullptr;
  EXPECT_GT(shown, 0);
  // The clock is read after the last tick, so it can't be behind the value shown. If the loop
  // takes 20 ms, shown is at most 0.02, whereas counted ticks would give 1.5 and fail.
  EXPECT_LE(shown, clock.Seconds());
}

TEST_F(MainWindow, CloseEndsTheProgram) {
  form().Show();
  Click(form().Button17);
  EXPECT_FALSE(form().Visible());
  MSG msg;
  // The filter looks only for WM_QUIT and skips other messages. Removing it also keeps it away
  // from later tests on the same thread.
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(MainWindow, PagesHoldTheirListsAndMemos) {
  TForm1& f = form();
  EXPECT_EQ(f.List2.ColumnCount(), 1);
  EXPECT_TRUE(f.List2.CheckBoxes());
  EXPECT_EQ(f.List3.ColumnCount(), 2);
  EXPECT_EQ(f.ListView2.ColumnCount(), 4);
  EXPECT_FALSE(f.ListView2.CheckBoxes());
  // Added in reverse order on purpose. The differing case matters too: by byte value "W" comes
  // before "a", so a plain byte comparison would leave "Winmgmt" on top.
  f.ListView2.AddRow("Winmgmt");
  f.ListView2.AddRow("alerter");
  EXPECT_EQ(f.ListView2.RowCaption(0), "alerter") << "services sort by name";
  EXPECT_TRUE(GetWindowLongPtrA(f.Memo2.hwnd(), GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(GetWindowLongPtrA(f.Memo1.hwnd(), GWL_STYLE) & ES_READONLY);
  const auto lines = f.Memo1.Lines();
  // Matches whole lines, not parts of them.
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("Version history"));
  EXPECT_TRUE(has("How do I scan my computer?"));
  EXPECT_TRUE(has("How do I build a report?"));
  EXPECT_TRUE(has("How do I update?"));
  // Windows labels draw a doubled ampersand as a single one, and the caption keeps both.
  EXPECT_EQ(f.Label1.Caption(), "Worms && Viruses list:");
  EXPECT_EQ(f.Label6.Caption(), "Norvane Pro - SE (Buld date: 4.2.2013)");
}

// The captions a language file lists for this window, walked as the language files
// walk it: covered kinds, no "-1" hint, non-empty caption, in creation order.
TEST_F(MainWindow, LanguageWalkListsTheThirtyFourCaptionsInOrder) {
  std::vector<std::string> captions;
  for (const ui::Component* c : form().components()) {
    const auto k = c->kind();
    const bool covered = k == ui::ComponentKind::Label || k == ui::ComponentKind::Button ||
                         k == ui::ComponentKind::CheckBox || k == ui::ComponentKind::MenuItem;
    // The date in Label2 and the version in Label6 are not empty, yet they are missing from the
    // expected list, so the walk has to pass them over.
    if (covered && c->hint != ui::kNoTranslationHint && !c->Caption().empty()) captions.push_back(c->Caption());
  }
  // Compared as an ordered list, so repeats count: "Back" occurs five times, once for each back
  // button. A control created in between would shift every caption after it.
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "Close", "About", "Scan for viruses", "Update", "Task Manager", "Startup files",
                          "Full report log", "Report bug", "Report virus", "Quarantine", "Services",
                          "Worms && Viruses list:", "Quick scan", "Fix", "Abort", "Back", "Add to Quarantine",
                          "Active Task(s):", "End Task", "Refresh", "Back", "Delete process from your hard drive!",
                          "Startup files:", "Delete values", "Refresh", "Back", "Details", "Back", "Back",
                          "Stop Service", "Start Service", "Restart Service", "Refresh", "Details"}));
}

}  // namespace
}  // namespace norvane::testing
