// The action window on the real registry: its choice read at creation in every
// state of the option value, written at every close, and its three buttons.
#include <gtest/gtest.h>

#include "app/language_walk.h"
#include "app/option_keys.h"
#include "option_value_guard.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

// Notes, when the scan starts, whether the main window is usable again and the
// action window gone.
class ScanWatcher : public RecordingActions {
 public:
  // Must be set before a scan can start: QuickScan() follows this pointer without a null check.
  // SetUp() sets it right after OpenWindows().
  ProgramWindows* windows = nullptr;
  // Both start values are the opposite of what the scan test expects, so a scan that never reaches
  // QuickScan() fails both checks instead of passing by default.
  bool mainEnabledAtScan = false, actionVisibleAtScan = true;
  void QuickScan() override {
    RecordingActions::QuickScan();
    mainEnabledAtScan = windows->form1.Enabled();
    actionVisibleAtScan = windows->form2.Visible();
  }
};

class ActionWindow : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    // The database goes in before OpenWindows(), because the windows look for files.dat while they
    // open.
    folder.AddSampleDatabase();
    OpenWindows();
    actions.windows = windows.get();
    form().SetActions(actions);
  }
  TForm2& form2() { return windows->form2; }

  OptionValueGuard option{kActionWindowOptionsKey, kShowActionWindowValue};
  ScanWatcher actions;
};

// Only the number 0 unticks the box. A missing value and a value of the wrong type both count as
// ticked, even the string "0".
TEST_F(ActionWindow, TheStoredChoiceIsReadAtCreationInEveryState) {
  const struct {
    const char* state;
    std::function<void()> set;
    bool ticked;
  } cases[] = {
      {"no key", [&] { option.RemoveKey(); }, true},
      {"key without the value", [&] { option.SetNumber(0); option.Remove(); }, true},
      {"0", [&] { option.SetNumber(0); }, false},
      {"1", [&] { option.SetNumber(1); }, true},
      {"a string", [&] { option.SetString("no"); }, true},
      {"a number as a string", [&] { option.SetString("0"); }, true},
  };
  for (const auto& c : cases) {
    c.set();
    // Sampled after the case has set its state, so in the "no key" case a window that creates the
    // key while reading it is caught.
    const bool keyBefore = option.KeyExists();
    // Each case needs a new window, since the choice is read in Create() and the fixture's own
    // window was created before the case changed the value.
    TForm2 fresh(ui, form());
    fresh.Create(TForm2::Options());
    EXPECT_EQ(fresh.c1.Checked(), c.ticked) << c.state;
    EXPECT_EQ(option.KeyExists(), keyBefore) << c.state << ": creation writes nothing";
  }
}

TEST_F(ActionWindow, EveryCloseStoresTheChoiceCreatingTheKey) {
  option.RemoveKey();
  TForm2 fresh(ui, form());
  fresh.Create(TForm2::Options());
  ASSERT_TRUE(fresh.c1.Checked());
  // Calling the timer's handler directly shows the window at once, without waiting for the
  // interval.
  fresh.Timer1Timer();
  fresh.Close();
  EXPECT_EQ(option.ReadNumber(), 1) << "first run: closing creates the key with 1";

  const struct {
    bool ticked;
    std::function<void(TForm2&)> close;
  } closes[] = {
      {false, [](TForm2& f) { f.Button2.Click(); }},
      {true, [](TForm2& f) { SendMessageA(f.hwnd(), WM_CLOSE, 0, 0); }},
      {false, [](TForm2& f) { f.Button3.Click(); }},
      {true, [](TForm2& f) { f.Button1.Click(); }},
  };
  // The ticks run 0, 1, 0, 1 after the 1 stored above, so each way of closing has to overwrite the
  // opposite value. A close that stores nothing would leave the old number and fail.
  for (const auto& c : closes) {
    fresh.Timer1Timer();
    fresh.c1.SetChecked(c.ticked);
    c.close(fresh);
    EXPECT_FALSE(fresh.Visible());
    EXPECT_EQ(option.ReadNumber(), c.ticked ? 1 : 0);
  }
  // Unticked and stored: the next start does not arm the window.
  fresh.c1.SetChecked(false);
  // The loop's last close left the window hidden and 1 stored. Closing it again without showing it
  // must still write the 0 that the next window reads.
  fresh.Close();
  TForm2 nextStart(ui, form());
  nextStart.Create(TForm2::Options());
  nextStart.ArmTimer();
  EXPECT_FALSE(nextStart.Timer1.Enabled());
}

TEST_F(ActionWindow, ItsTimerShowsItAndTheMainWindowIsDisabledMeanwhile) {
  EXPECT_FALSE(form2().Timer1.Enabled());
  EXPECT_EQ(form2().Timer1.Interval(), 1000u);
  // Ticked here so that the value found in the registry at creation does not decide whether
  // ArmTimer() starts the timer.
  form2().c1.SetChecked(true);
  form2().ArmTimer();
  ASSERT_TRUE(form2().Timer1.Enabled());
  form2().Timer1Timer();
  EXPECT_FALSE(form2().Timer1.Enabled());
  EXPECT_TRUE(form2().Visible());
  EXPECT_FALSE(form().Enabled());
  form2().Button2.Click();
  EXPECT_TRUE(form().Enabled());
  EXPECT_FALSE(form2().Visible());
}

TEST_F(ActionWindow, ScanClosesFirstAndReportShowsTheReportManager) {
  // The window has to be showing first, otherwise its being hidden and the main window being
  // enabled at the scan would prove nothing.
  form2().Timer1Timer();
  form2().Button1.Click();
  EXPECT_EQ(actions.calls, std::vector<std::string>{"QuickScan"});
  EXPECT_TRUE(actions.mainEnabledAtScan) << "the scan's question comes with the main window enabled";
  EXPECT_FALSE(actions.actionVisibleAtScan);
  EXPECT_EQ(form().Note1.PageIndex(), TForm1::kScanPage);

  form2().Timer1Timer();
  form2().Button3.Click();
  EXPECT_TRUE(windows->formR.Visible());
  EXPECT_FALSE(form2().Visible());
  EXPECT_TRUE(form().Enabled());
}

TEST_F(ActionWindow, ItsCaptionsAreTheLanguageFilesLines) {
  std::vector<std::string> lines;
  for (const auto& place : FormLanguageTexts(form2())) lines.push_back(place.get());
  EXPECT_EQ(lines, (std::vector<std::string>{"Welcome, Norvane Pro", "Scan for viruses", "Full report log",
                                             "Close action window", "Show this dialog next time on startup."}));
  // The title is checked apart from the captions because the walk's five lines do not contain it,
  // so a language file leaves it as it is.
  EXPECT_EQ(form2().Caption(), "Select your action");
  EXPECT_EQ(form2().ClientSize().cx, 350);
  EXPECT_EQ(form2().ClientSize().cy, 167);
}

}  // namespace
}  // namespace norvane::testing
