/*
 * Checks the life of a form on real windows: creation at once or deferred, showing, closing, and
 * the routing of commands, timers, mouse moves and page changes to handlers. Each test builds its
 * own form, which counts its creation, show and close handlers in created, shown and closed, while
 * ScriptedInteraction records the message boxes that would otherwise wait for a user. Most input
 * is sent straight to a window, so its effect can be checked on the next line. The message queue
 * belongs to the thread and is shared by the tests, so those that depend on quit requests or
 * pending messages drain it first.
 */
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "test_form.h"
#include "ui/message_pump.h"

namespace norvane::ui::testing {
namespace {

// Turns the component list into plain strings, so that two forms can be compared by content and
// order although their component objects differ.
std::vector<std::string> NamesOf(const Form& form) {
  std::vector<std::string> names;
  for (const Component* c : form.components()) names.push_back(c->name());
  return names;
}

// Drops whatever earlier tests left in the queue, including a quit request.
void DrainQueue() {
  MSG msg;
  // A null window takes messages for every window of this thread and those posted to the thread
  // itself. They are removed without being dispatched, so no handler runs here.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST(Form, KeepsItsComponentsInCreationOrder) {
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());
  // The whole sequence is compared, so a component that is missing, registered twice or out of
  // place fails the test.
  EXPECT_EQ(NamesOf(form),
            (std::vector<std::string>{"Pages", "Page1", "Page2", "Label1", "Button1", "Check1", "Group1", "Memo1",
                                      "Edit1", "List1", "Checks1", "Box1", "Button2", "Bar1", "File1", "Open1",
                                      "Delete1", "Extra1", "Timer1"}));
  const Component* label = form.FindComponent("Label1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->kind(), ComponentKind::Label);
  // Caption() returns the raw text with its doubled ampersand, not the single one a label draws.
  EXPECT_EQ(label->Caption(), "Worms && more:");
  EXPECT_EQ(form.FindComponent("Open1")->kind(), ComponentKind::MenuItem);
  EXPECT_EQ(form.FindComponent("Open1")->Caption(), "&Open");
  EXPECT_EQ(form.FindComponent("Page2")->Caption(), "Second");
  EXPECT_EQ(form.FindComponent("nothing"), nullptr);
}

TEST(Form, CaptionsCanBeRewrittenThroughTheComponentList) {
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());
  for (Component* c : form.components())
    if (c->kind() == ComponentKind::Button || c->kind() == ComponentKind::MenuItem) c->SetCaption("x" + c->Caption());
  EXPECT_EQ(form.Button1.Caption(), "xGo");
  EXPECT_EQ(form.FindComponent("Open1")->Caption(), "x&Open");
  char text[64] = {};
  // Reads the text back from the Windows menu by position, because Caption() alone would not prove
  // that the visible item changed.
  GetMenuStringA(form.MainMenu1.items()[0]->submenu()->handle(), 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "x&Open") << "the menu itself shows the new caption";
}

TEST(Form, IsCreatedHiddenWithItsClassCaptionAndClientSize) {
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Caption(), "Test form");
  char cls[64] = {};
  GetClassNameA(form.hwnd(), cls, sizeof cls);
  EXPECT_STREQ(cls, "TTestForm");
  EXPECT_EQ(form.ClientSize().cx, 400);
  EXPECT_EQ(form.ClientSize().cy, 300) << "the menu bar does not eat the client area";
  EXPECT_EQ(form.created, 1);
}

// A deferred window exists as a hidden top-level window with its class, caption
// and size; however it is first shown (Show, or ShowWindow from outside), it gets
// its controls and runs its creation handler once, before its show handler,
// with every component in the order a whole creation gives.
TEST(Form, ADeferredWindowGetsItsControlsOnceWhenFirstShown) {
  // The reference: a form made in one step, against which each deferred form is compared for
  // component order and window rectangle.
  ScriptedInteraction ui;
  TestForm whole(ui);
  whole.Create(TestOptions());
  const struct {
    const char* how;
    std::function<void(TestForm&)> show;
  } firstShows[] = {
      {"Show", [](TestForm& form) { form.Show(); }},
      {"ShowWindow", [](TestForm& form) { ShowWindow(form.hwnd(), SW_SHOW); }},
      {"Complete, then Show", [](TestForm& form) {
         // Completing builds the controls without showing the window, so the show handler must not
         // have run yet.
         form.Complete();
         EXPECT_EQ(form.shown, 0);
         form.Show();
       }},
  };
  for (const auto& c : firstShows) {
    TestForm form(ui);
    form.CreateDeferred(TestOptions());
    EXPECT_FALSE(form.IsComplete()) << c.how;
    EXPECT_TRUE(form.components().empty()) << c.how;
    EXPECT_EQ(form.created, 0) << c.how;
    EXPECT_FALSE(form.Visible()) << c.how;
    EXPECT_EQ(form.Caption(), "Test form") << c.how;
    char cls[64] = {};
    GetClassNameA(form.hwnd(), cls, sizeof cls);
    EXPECT_STREQ(cls, "TTestForm") << c.how;

    c.show(form);
    EXPECT_TRUE(form.IsComplete()) << c.how;
    EXPECT_TRUE(form.Visible()) << c.how;
    // Both counters must be exactly 1: the controls are made during the first show, and that must
    // neither repeat creation nor run the show handler twice.
    EXPECT_EQ(form.created, 1) << c.how;
    EXPECT_EQ(form.shown, 1) << c.how;
    EXPECT_EQ(NamesOf(form), NamesOf(whole)) << c.how;
    EXPECT_EQ(form.ClientSize().cx, 400) << c.how;
    EXPECT_EQ(form.ClientSize().cy, 300) << c.how << ": the menu bar made later does not eat the client area";
    EXPECT_EQ(form.Button1.Caption(), "Go") << c.how;
    RECT deferred{}, at_once{};
    GetWindowRect(form.hwnd(), &deferred);
    GetWindowRect(whole.hwnd(), &at_once);
    EXPECT_TRUE(EqualRect(&deferred, &at_once)) << c.how << ": placed as one made at once";

    // Showing again raises shown to 2, while neither that nor a further Complete() may build the
    // controls a second time.
    form.Hide();
    form.Show();
    form.Complete();
    EXPECT_EQ(form.created, 1) << c.how << ": made once";
    EXPECT_EQ(form.shown, 2) << c.how;
    EXPECT_EQ(NamesOf(form).size(), NamesOf(whole).size()) << c.how;
  }
}

// A window is made in its place: centred on the work area, or on its owner,
// with the client area asked for (menu bar apart), made whole or deferred.
TEST(Form, IsCentredWithItsClientSize) {
  ScriptedInteraction ui;
  TestForm owner(ui);
  FormOptions ownerOptions = TestOptions();
  ownerOptions.clientWidth = 600;
  ownerOptions.clientHeight = 500;
  owner.Create(ownerOptions);
  RECT workArea{}, ownerRect{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  // Must follow the owner's creation, since the case table below copies this rectangle.
  GetWindowRect(owner.hwnd(), &ownerRect);
  // Integer division drops half a pixel: edges 0 and 401 give 200. The comparisons below therefore
  // allow a difference of 1.
  const auto centreOf = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  const struct {
    const char* what;
    Placement placement;
    bool deferred;
    RECT around;
  } cases[] = {
      {"on the screen, whole", Placement::ScreenCenter, false, workArea},
      {"on the screen, deferred", Placement::ScreenCenter, true, workArea},
      {"on its owner, whole", Placement::OwnerCenter, false, ownerRect},
      {"on its owner, deferred", Placement::OwnerCenter, true, ownerRect},
  };
  for (const auto& c : cases) {
    TestForm form(ui);
    FormOptions options = TestOptions();
    options.placement = c.placement;
    if (c.deferred) form.CreateDeferred(options, owner.hwnd());
    else form.Create(options, owner.hwnd());
    // A deferred window gets its menu bar only on completion, so its client size is checked after
    // Complete() below.
    if (!c.deferred) {
      EXPECT_EQ(form.ClientSize().cx, 400) << c.what;
      EXPECT_EQ(form.ClientSize().cy, 300) << c.what;
    }
    RECT r{};
    GetWindowRect(form.hwnd(), &r);
    EXPECT_NEAR(centreOf(r).x, centreOf(c.around).x, 1) << c.what;
    EXPECT_NEAR(centreOf(r).y, centreOf(c.around).y, 1) << c.what;
    // For a deferred form this adds the controls and the menu bar, which must leave the window
    // centred. For a form made whole it must change nothing.
    form.Complete();
    EXPECT_EQ(form.ClientSize().cx, 400) << c.what;
    EXPECT_EQ(form.ClientSize().cy, 300) << c.what;
    GetWindowRect(form.hwnd(), &r);
    EXPECT_NEAR(centreOf(r).x, centreOf(c.around).x, 1) << c.what << ", with its menu bar";
    EXPECT_NEAR(centreOf(r).y, centreOf(c.around).y, 1) << c.what << ", with its menu bar";
  }
}

// A close request to a window never shown runs no close handler, whose work
// would reach for controls that do not exist yet.
TEST(Form, ClosingADeferredWindowDoesNothing) {
  ScriptedInteraction ui;
  TestForm form(ui);
  form.CreateDeferred(TestOptions());
  // Sent, not posted, so the request has been fully handled when the checks below run.
  SendMessageA(form.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form.closed, 0);
  EXPECT_FALSE(form.IsComplete());
  EXPECT_TRUE(IsWindow(form.hwnd()));
}

TEST(Form, AnErrorInTheCreationHandlerIsShownAndTheWindowStillExists) {
  ScriptedInteraction ui;
  ui.errorCaption = "Norvane Pro v4 - SE";
  TestForm form(ui);
  // Set before Create(), because the creation handler runs inside that call.
  form.failInCreate = true;
  form.Create(TestOptions());
  // The error must arrive as one message box and not as an exception out of Create(), which would
  // end the test here.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Cannot open file \"files.dat\"");
  EXPECT_EQ(ui.messages[0].caption, "Norvane Pro v4 - SE");
  EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONERROR));
  EXPECT_TRUE(IsWindow(form.hwnd()));
  form.Show();
  EXPECT_TRUE(form.Visible());
}

TEST(Form, ErrorsInHandlersNeverLeaveTheWindowProcedure) {
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());
  // Two kinds of exception are tried: one derived from std::exception, whose what() text is shown,
  // and a plain int, which carries no text and gives "Unknown error". Neither may unwind through
  // the Windows code that called the window procedure.
  form.Button1.onClick = [] { throw std::runtime_error("handler failed"); };
  SendMessageA(form.Button1.hwnd(), BM_CLICK, 0, 0);
  form.Timer1.onTimer = [] { throw 42; };
  // The timer message is sent by hand with id 1, so the test neither enables Timer1 nor waits for
  // a tick.
  SendMessageA(form.hwnd(), WM_TIMER, 1, 0);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "handler failed");
  EXPECT_EQ(ui.messages[1].text, "Unknown error");
}

TEST(Form, ShowRunsTheShowHandlerEachTime) {
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());
  form.Show();
  form.Hide();
  form.Show();
  EXPECT_EQ(form.shown, 2);
}

TEST(Form, ClosingASecondaryWindowOnlyHidesIt) {
  // A quit request left by an earlier test would make the last check fail.
  DrainQueue();
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());
  form.Show();
  SendMessageA(form.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form.closed, 1);
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(IsWindow(form.hwnd()));
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "no quit request";
}

TEST(Form, ClosingTheMainWindowEndsTheMessageLoop) {
  DrainQueue();
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions(true));
  form.Show();
  // Posted so that the close is handled inside RunMessageLoop(), which returns only if closing the
  // main window requests the quit.
  PostMessageA(form.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(form.closed, 1);
  EXPECT_FALSE(form.Visible());
}

TEST(Form, ProcessMessagesKeepsAQuitRequestForTheMainLoop) {
  DrainQueue();
  // The unusual exit code 3 shows that the request comes through ProcessMessages() with its value
  // intact. If it were swallowed there, RunMessageLoop() would wait without end.
  PostQuitMessage(3);
  ProcessMessages();
  EXPECT_EQ(RunMessageLoop(), 3);
}

TEST(Form, APacedPumpLetsMessagesThroughOncePerInterval) {
  // A thread message belongs to no window, so pumping it only removes it. Whether it is still in
  // the queue tells if a turn pumped.
  const auto post = [] { PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0); };
  const auto pending = [] {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_APP, WM_APP, PM_NOREMOVE) != FALSE;
  };
  DrainQueue();
  // An interval far longer than the test, so the second turn surely falls within it.
  PacedMessagePump slow(60000);
  post();
  slow();
  EXPECT_FALSE(pending()) << "the first turn pumps";
  post();
  slow();
  EXPECT_TRUE(pending()) << "a turn within the interval does not";

  PacedMessagePump fast(1);
  // This first turn clears the message slow left behind and starts the interval; the message
  // posted next must wait for the later turn.
  fast();
  post();
  // Well past the interval of 1, even on a clock that advances in steps of about 16 ms.
  Sleep(20);
  fast();
  EXPECT_FALSE(pending()) << "a turn after the interval pumps again";
}

TEST(Form, MenuClicksReachTheirItems) {
  DrainQueue();
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());
  std::vector<std::string> clicked;
  MenuItem& open = *form.MainMenu1.items()[0]->submenu()->items()[0];
  open.onClick = [&] { clicked.push_back("open"); };
  MenuItem& extra = *form.System1.items()[0];
  extra.onClick = [&] { clicked.push_back("extra"); };
  MenuItem& remove = *form.Popup1.items()[0];
  remove.onClick = [&] { clicked.push_back("delete"); };

  // A zero high word and a zero lParam mark the command as coming from a menu and not from a
  // control.
  SendMessageA(form.hwnd(), WM_COMMAND, MAKEWPARAM(open.id(), 0), 0);
  SendMessageA(form.hwnd(), WM_SYSCOMMAND, static_cast<WPARAM>(extra.id()), 0);
  SendMessageA(form.hwnd(), WM_COMMAND, MAKEWPARAM(remove.id(), 0), 0);
  remove.SetEnabled(false);
  // Windows would not send this for a disabled item, but a direct message still arrives. The item
  // must refuse it itself, so "delete" is recorded only once.
  SendMessageA(form.hwnd(), WM_COMMAND, MAKEWPARAM(remove.id(), 0), 0);
  EXPECT_EQ(clicked, (std::vector<std::string>{"open", "extra", "delete"}));
  // Windows uses the low four bits of a WM_SYSCOMMAND value internally, so the id has to be a
  // multiple of 16.
  EXPECT_EQ(extra.id() & 0xF, 0) << "system-menu commands keep the low bits free";
  char text[64] = {};
  GetMenuStringA(GetSystemMenu(form.hwnd(), FALSE), static_cast<UINT>(extra.id()), text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "Extra window...");
}

TEST(Form, AnEnabledTimerTicksThroughTheMessageLoop) {
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());
  int ticks = 0;
  form.Timer1.onTimer = [&] {
    ++ticks;
    // Switching itself off in the handler keeps a second tick from raising the count above 1.
    form.Timer1.SetEnabled(false);
  };
  form.Timer1.SetEnabled(true);
  // Bounds the wait, so a timer that does not tick fails the test and does not hang it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ticks == 0 && std::chrono::steady_clock::now() < deadline) {
    ProcessMessages();
    Sleep(5);
  }
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(form.Timer1.Enabled());
}

TEST(Form, MouseMovesOverAControlWriteItsHint) {
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());
  std::string hint;
  form.onHint = [&](const std::string& text) { hint = text; };
  form.Button1.hint = "Start it.";
  form.Button1.showHint = true;
  form.Button2.hint = "Back.";   // shows no hints
  // Button2 has a hint text but showHint was not set, so the text alone must not reach onHint.
  SendMessageA(form.Button2.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(hint, "");
  SendMessageA(form.Button1.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(hint, "Start it.");
  int moves = 0;
  form.Label1.onMouseMove = [&] { ++moves; };
  SendMessageA(form.Label1.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(moves, 1);
}

TEST(Form, EnabledChangesAreReportedWhoeverMakesThem) {
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());
  std::vector<bool> changes;
  form.Button1.onEnabledChanged = [&](bool enabled) { changes.push_back(enabled); };
  form.Button1.SetEnabled(false);
  // Goes past SetEnabled(), so the report has to come from the window's own change of state.
  EnableWindow(form.Button1.hwnd(), TRUE);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(Form, PagesAreSwitchedByIndex) {
  // Runs the same checks without and with visible tabs, since page switching must not depend on
  // them.
  for (bool tabs : {false, true}) {
    ScriptedInteraction ui;
    TestForm form(ui, tabs);
    form.Create(TestOptions());
    // IsWindowVisible is true only if every parent window is visible too, so the form must be on
    // screen for the button checks below.
    form.Show();
    EXPECT_EQ(form.Pages.PageIndex(), 0);
    EXPECT_TRUE(form.Pages.Page(0).Visible());
    EXPECT_FALSE(form.Pages.Page(1).Visible());
    form.Pages.SetPageIndex(1);
    EXPECT_FALSE(form.Pages.Page(0).Visible());
    EXPECT_TRUE(form.Pages.Page(1).Visible());
    EXPECT_TRUE(IsWindowVisible(form.Button2.hwnd()));
    EXPECT_FALSE(IsWindowVisible(form.Button1.hwnd()));
    form.Pages.SetPageIndex(7);
    EXPECT_EQ(form.Pages.PageIndex(), 1) << "an index out of range changes nothing";
    int clicks = 0;
    form.Button2.onClick = [&] { ++clicks; };
    // A button notifies its direct parent, so for a control on a page the click has to be passed
    // on to reach its handler.
    SendMessageA(form.Button2.hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1) << "controls on pages reach the form; tabs " << tabs;
  }
}

TEST(Form, TabsSwitchPagesWhenTheUserSelectsOne) {
  ScriptedInteraction ui;
  TestForm form(ui, true);
  form.Create(TestOptions());
  TabCtrl_SetCurSel(form.Pages.hwnd(), 1);   // sends no notification by itself
  // Builds the notification Windows sends when a user picks a tab. The form must read the new
  // selection from the tab control, as the header carries no page index.
  NMHDR header{form.Pages.hwnd(), static_cast<UINT_PTR>(form.Pages.id()), TCN_SELCHANGE};
  SendMessageA(form.hwnd(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(form.Pages.PageIndex(), 1);
  EXPECT_TRUE(form.Pages.Page(1).Visible());
}

}  // namespace
}  // namespace norvane::ui::testing
