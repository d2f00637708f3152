/*
 * Offers the fixed drives as a ticked list and hands the chosen roots, joined into one text, to
 * the scan callback. Showing the window resets its flags, disables the main window and fills the
 * list. Scan and Abort both end in Close, so FormClose is where the main window comes back and
 * where an abort is confirmed. The scan itself starts from Timer1, armed by Scan or by a refused
 * abort, and aborted_ is what holds it back.
 */
#include "scan/full_scan_window.h"

#include "base/message_slots.h"

namespace norvane {
namespace {

using namespace message_slots;

constexpr UINT kScanDelayMs = 1000;

}  // namespace

TForm3::TForm3(ui::Interaction& interaction, const MessageTexts& texts, ScanState& state)
    : ui::Form(interaction), texts_(texts), state_(state) {}

ui::FormOptions TForm3::Options() {
  return ui::MakeFormOptions("TForm3", "Full scan process!", ui::Frame::FixedSingle, 420, 300);
}

void TForm3::CreateControls() {
  Memo1.Create(*this, "Memo1", {8, 8, 404, 72}, true);
  GroupBox1.Create(*this, "GroupBox1", "Please select drives for full scan:", {8, 88, 404, 144});
  cList1.Create(*this, "cList1", {18, 108, 290, 114});
  xpButton2.Create(*this, "xpButton2", "Refresh", {318, 108, 84, 25});
  Label1.Create(*this, "Label1", "", {8, 240, 404, 16});
  // Written by the program: the language files leave it alone.
  Label1.hint = ui::kNoTranslationHint;
  xpButton1.Create(*this, "xpButton1", "Scan", {212, 266, 96, 25});
  xpButton3.Create(*this, "xpButton3", "Abort", {316, 266, 96, 25});
  Timer1.Create(*this, "Timer1", kScanDelayMs, false);

  xpButton2.onClick = [this] { dsButton2Click(); };
  cList1.onClickCheck = [this](int) {
    if (!filling_) cList1ClickCheck();
  };
  xpButton1.onClick = [this] { xpButton1Click(); };
  xpButton3.onClick = [this] { xpButton3Click(); };
  Timer1.onTimer = [this] { Timer1Timer(); };
}

void TForm3::EnableMainWindow(bool enabled) {
  if (links_.enableMainWindow) links_.enableMainWindow(enabled);
}

void TForm3::FormShow() {
  aborted_ = false;
  fixRequested_ = false;
  EnableMainWindow(false);
  dsButton2Click();
  Memo1.SetText(texts_[kFullScanIntro]);
}

void TForm3::ShowDriveList() { Label1.SetCaption(texts_[kScanDrives] + driveList_); }

void TForm3::dsButton2Click() {
  const std::vector<std::string> drives = links_.fixedDrives ? links_.fixedDrives() : std::vector<std::string>{};
  driveList_.clear();
  // A check event handled during the fill would rebuild driveList_ from a partly filled list.
  filling_ = true;
  cList1.Clear();
  for (const std::string& root : drives) {
    driveList_ += root + ";";
    cList1.Add(root, true);
  }
  filling_ = false;
  ShowDriveList();
}

void TForm3::cList1ClickCheck() {
  driveList_.clear();
  for (int i = 0; i < cList1.Count(); ++i)
    if (cList1.Checked(i)) driveList_ += cList1.Text(i) + ";";
  ShowDriveList();
}

void TForm3::xpButton1Click() {
  // FormClose leaves the timer running, so the tick comes after the window has gone.
  Timer1.SetEnabled(true);
  Close();
}

void TForm3::xpButton3Click() {
  // Set before Close, because FormClose reads it to decide whether to ask.
  aborted_ = true;
  Timer1.SetEnabled(false);
  Close();
}

void TForm3::FormClose() {
  // Gone from the screen before the abort dialog asks or the fix runs.
  Hide();
  EnableMainWindow(true);
  if (aborted_ && !fixRequested_) AbortDialog();
  EnableMainWindow(true);
}

void TForm3::AbortDialog() {
  EnableMainWindow(false);
  const std::string question =
      texts_[kAbortFullScanQuestion] + "\r\r" + texts_[kNote] + "\r" + texts_[kMightNotBeCleaned];
  // Any answer but Yes, including a box that could not be shown, keeps the full scan.
  if (interaction().Message(hwnd(), question, texts_[kScanAlertTitle], MB_YESNO | MB_ICONINFORMATION) != IDYES) {
    // The full scan runs after all.
    aborted_ = false;
    state_.abortRequested = false;
    EnableMainWindow(true);
    // Abort stopped the timer, so it is armed again; aborted_ must be false by then or the tick
    // would return without scanning.
    Timer1.SetEnabled(true);
    return;
  }
  aborted_ = true;
  if (state_.foundCount > 0 &&
      interaction().Message(hwnd(), texts_[kCleanActiveAlertsQuestion], texts_[kQuestionTitle],
                            MB_YESNO | MB_ICONQUESTION) == IDYES) {
    EnableMainWindow(true);
    state_.abortRequested = false;
    // Set before the fix runs: aborted_ is still true, and a further FormClose would otherwise ask
    // again.
    fixRequested_ = true;
    if (links_.runFix) links_.runFix();
    return;
  }
  EnableMainWindow(true);
  // The text follows the shared abort request, which this window only ever clears; giving up here
  // does not by itself select the aborted text.
  if (links_.leaveScanPage) links_.leaveScanPage(texts_[state_.abortRequested ? kScanAborted : kScanFinished]);
}

void TForm3::Timer1Timer() {
  // Makes the timer fire once per arming; left enabled, it would start the scan again.
  Timer1.SetEnabled(false);
  if (aborted_) return;
  // FullScan::Run expects its caller to have cleared the abort request.
  state_.abortRequested = false;
  if (links_.runFullScan) links_.runFullScan(driveList_);
}

}  // namespace norvane
