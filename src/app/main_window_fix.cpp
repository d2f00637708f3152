/*
 * Runs a fix for the main window and serves as the link through which FixAlerts reaches the user.
 * Run asks first, then Fix builds the machine and the FixAlerts object, which gets this object for
 * button states, log lines, ticks, messages and elapsed time. The results land on the form's own
 * controls.
 */
#include "app/main_window_fix.h"

#include "base/message_slots.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "app/main_window.h"
#include "app/main_window_busy.h"
#include "remedy/live_remedy_machine.h"
#include "systools/startup_baseline.h"
#include "ui/message_pump.h"

namespace norvane {

namespace {

using namespace message_slots;

}  // namespace

MainWindowFix::MainWindowFix(TForm1& form, SharedObjects& shared) : form_(form), shared_(shared) {}

void MainWindowFix::Run() {
  // Only the question that follows the quarantine's box spares them.
  const std::vector<std::string> leaveAlone = std::exchange(leaveAlone_, {});
  // The list was already taken out of leaveAlone_, so answering No drops it as well.
  if (!AskYesNo(shared_.texts[kFixQuestion], shared_.texts[kQuestionTitle])) return;
  Fix(leaveAlone);
}

FixSummary MainWindowFix::Fix() { return Fix({}); }

FixSummary MainWindowFix::Fix(const std::vector<std::string>& leaveAlone) {
  // The baseline beside the program names the autostart keys to search.
  LiveRemedyMachine machine(shared_.programFolder + kStartupBaselineFileName);
  machine.SetRegIgnoreList(&shared_.ignoreLists.RegIgnoreEntries());
  FixAlerts fix(shared_.scan, shared_.texts, machine, *this);
  fix.uploadLog = uploadLog;
  if (!leaveAlone.empty()) {
    // Captured by reference, which holds because fix.Run() ends before this function returns.
    // Paths must match exactly, letter case included.
    fix.leaveAlone = [&leaveAlone](const std::string& path) {
      return std::find(leaveAlone.begin(), leaveAlone.end(), path) != leaveAlone.end();
    };
  }
  const FixSummary summary = fix.Run();
  if (afterFix) afterFix();
  return summary;
}

// The form is disabled while the box is open, so its buttons cannot start other work underneath.
int MainWindowFix::Show(const std::string& text, const std::string& title, unsigned style) {
  form_.SetEnabled(false);
  const int answer = form_.interaction().Message(form_.hwnd(), text, title, style | ui::kOnTop);
  form_.SetEnabled(true);
  return answer;
}

void MainWindowFix::BeginWork() { EnterBusy(form_); }

void MainWindowFix::EndWork(bool fixAvailable) {
  // Through onEnabledChanged this also switches xpButton5 and the matching pop-up menu items.
  form_.Button2.SetEnabled(fixAvailable);
  LeaveBusy(form_);
}

void MainWindowFix::LogLine(const std::string& line) { form_.AddScanLogLine(line); }

void MainWindowFix::StatusText(const std::string& text) { form_.ShowStatus(text); }

// A row that no longer exists (the list was cleared meanwhile) counts as not
// ticked: nothing is cleaned that the user cannot see ticked.
bool MainWindowFix::IsRowTicked(int row) { return row >= 0 && row < form_.List1.Count() && form_.List1.Checked(row); }

// With three rows, 0 to 2 are written, while -1 or 3 is ignored.
void MainWindowFix::SetRowText(int row, const std::string& text) {
  if (row >= 0 && row < form_.List1.Count()) form_.List1.SetRowCaption(row, text);
}

void MainWindowFix::UntickRow(int row) {
  if (row >= 0 && row < form_.List1.Count()) form_.List1.SetChecked(row, false);
}

void MainWindowFix::ShowInformation(const std::string& text, const std::string& title) {
  Show(text, title, MB_OK | MB_ICONINFORMATION);
}

void MainWindowFix::ShowError(const std::string& text, const std::string& title) {
  Show(text, title, MB_OK | MB_ICONERROR);
}

bool MainWindowFix::AskYesNo(const std::string& text, const std::string& title) {
  return Show(text, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Lets a click on Abort and Timer1's ticks get handled while the fix is still running.
void MainWindowFix::PumpMessages() { ui::ProcessMessages(); }

// Only the clock's address is kept, so the clock must live until StopElapsed.
void MainWindowFix::StartElapsed(const RetryClock& clock) {
  form_.fixSeconds = 0;
  form_.fixClock = &clock;
  form_.Timer1.SetEnabled(true);
}

void MainWindowFix::StopElapsed(double seconds) {
  form_.Timer1.SetEnabled(false);
  form_.fixClock = nullptr;
  form_.fixSeconds = seconds;
}

}  // namespace norvane
