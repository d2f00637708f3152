/*
 * Lets the user choose the sections of the report log, then builds or aborts it with one button.
 * The check boxes write into sections_, which the build reads. A build runs inside the button's
 * click, so an abort comes as a second, nested click while a build step handles messages. The
 * abort only sets and clears flags; the outer build then finishes by itself, closes the log and
 * returns through its normal ending.
 */
#include "reports/log_optimizer_window.h"

#include "base/message_slots.h"
#include "ui/interaction.h"

namespace norvane {
namespace {

using namespace message_slots;

}  // namespace

TForm12::TForm12(ui::Interaction& interaction, const MessageTexts& texts, ReportLog& log, bool& abortRequest)
    : ui::Form(interaction), texts_(texts), log_(log), abortRequest_(abortRequest) {}

ui::FormOptions TForm12::Options() {
  auto o = ui::MakeFormOptions("TForm12", "Log Optimizer", ui::Frame::FixedDialog, 300, 190);
  o.topMost = true;
  return o;
}

void TForm12::CreateControls() {
  GroupBox1.Create(*this, "GroupBox1", "Build log about", {8, 8, 284, 130});
  // The flags in sections_ start true and change only in the click handlers, so the boxes must
  // start ticked to match them.
  xpCheckBox4.Create(*this, "xpCheckBox4", "Infected files.", {24, 32, 250, 20}, true);
  xpCheckBox3.Create(*this, "xpCheckBox3", "Active processes.", {24, 56, 250, 20}, true);
  xpCheckBox1.Create(*this, "xpCheckBox1", "Startup files.", {24, 80, 250, 20}, true);
  xpCheckBox2.Create(*this, "xpCheckBox2", "Active Services.", {24, 104, 250, 20}, true);
  xpButton1.Create(*this, "xpButton1", "Build log", {64, 150, 105, 25});
  xpButton2.Create(*this, "xpButton2", "Cancel", {180, 150, 105, 25});
  xpCheckBox1.onClick = [this] { xpCheckBox1Click(); };
  xpCheckBox2.onClick = [this] { xpCheckBox2Click(); };
  xpCheckBox3.onClick = [this] { xpCheckBox3Click(); };
  xpCheckBox4.onClick = [this] { xpCheckBox4Click(); };
  xpButton1.onClick = [this] { xpButton1Click(); };
  xpButton2.onClick = [this] { xpButton2Click(); };
}

void TForm12::FormShow() { GroupBox1.SetCaption(texts_[kBuildLogAbout]); }

void TForm12::xpCheckBox1Click() { sections_.startup = xpCheckBox1.Checked(); }
void TForm12::xpCheckBox2Click() { sections_.services = xpCheckBox2.Checked(); }
void TForm12::xpCheckBox3Click() { sections_.processes = xpCheckBox3.Checked(); }
void TForm12::xpCheckBox4Click() { sections_.infected = xpCheckBox4.Checked(); }

void TForm12::xpButton2Click() { Close(); }

void TForm12::xpButton1Click() {
  // Open() matters after an abort: the flag is clear then, but the builder still holds the output.
  // A click in that stretch must not begin a second build on the same log.
  if (log_.InProgress() || log_.Open())
    AbortBuild();
  else
    Build();
}

void TForm12::Build() {
  ui::Interaction& seam = interaction();
  Hide();
  if (seam.Message(hwnd(), texts_[kBuildReportQuestion], texts_[kQuestionTitle], MB_YESNO | MB_ICONQUESTION) !=
      IDYES) {
    EndOfBuild();
    return;
  }
  if (showBuilding) showBuilding(true);
  // Without steps the outcome counts as not written and takes the error path below.
  const ReportLogOutcome outcome =
      steps ? BuildReportLogFile(logPath, log_, sections_, texts_, *steps) : ReportLogOutcome{false, false, "no steps"};
  // An aborted build still commits its shorter file, so it passes this test and is opened below.
  if (!outcome.written) {
    // The earlier log, if any, is untouched; nothing is opened.
    if (enableMainWindow) enableMainWindow(false);
    // The box has no owner window, so the main window is disabled by hand while it is up.
    seam.Message(nullptr, texts_[kErrorWritingLog], texts_[kErrorTitle], MB_OK | MB_ICONERROR);
    if (enableMainWindow) enableMainWindow(true);
    EndOfBuild();
    return;
  }
  seam.Launch(hwnd(), ui::ShellLaunch{"open", logPath, {}, {}, SW_SHOWNORMAL});
  EndOfBuild();
}

// Two flags stop two parties: abortRequest_ is for the scan, the cleared log flag makes the
// builder skip its later sections. The output stays open, because the builder still writes its
// last line.
void TForm12::AbortBuild() {
  abortRequest_ = true;
  log_.ClearInProgress();
  interaction().Message(nullptr, texts_[kLogAborted], texts_[kInformationTitle], MB_OK | MB_ICONINFORMATION);
  EndOfBuild();
}

// Runs twice for an aborted build, from AbortBuild and again when Build returns, so it must stay
// harmless to repeat.
void TForm12::EndOfBuild() {
  log_.ClearInProgress();
  if (showBuilding) showBuilding(false);
}

}  // namespace norvane
