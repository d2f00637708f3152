/*
 * Runs the drive walk inside one blocking call: Run fills the options and passes this object as
 * the sink, so the engine's progress lands in the form. BeginFullScan and EndOfFullScan belong
 * together, since one enters the busy state and the other leaves it.
 */
#include "app/main_window_full_scan.h"

#include <windows.h>

#include "app/main_window.h"
#include "app/main_window_busy.h"
#include "ui/interaction.h"
#include "ui/message_pump.h"

namespace norvane {

MainWindowFullScan::MainWindowFullScan(TForm1& form, SharedObjects& shared) : form_(form), shared_(shared) {}

FullScanSummary MainWindowFullScan::Run(const std::string& driveList) {
  FullScanOptions options;
  options.driveRoots = ParseDriveList(driveList);
  // Only a pointer goes in, so the shared ignore list has to stay in place until the scan returns.
  options.ignoredFiles = &shared_.ignoreLists.FileIgnoreEntries();
  return FullScan(shared_.scan, shared_.texts, machine_, *this).Run(options);
}

void MainWindowFullScan::BeginFullScan() {
  EnterBusy(form_);
  // Paints the busy state now rather than at a later turn of the message loop.
  UpdateWindow(form_.hwnd());
}

void MainWindowFullScan::LogLine(const std::string& line) { form_.AddScanLogLine(line); }

void MainWindowFullScan::StatusText(const std::string& text) { form_.ShowStatus(text); }

void MainWindowFullScan::PumpMessages() { ui::ProcessMessages(); }

void MainWindowFullScan::EndOfFullScan(const FullScanSummary& summary) {
  // The copies have no rows; Fix cleans them with the ticked rows.
  form_.Button2.SetEnabled(true);
  // An aborted scan skips only the box; the busy state still ends and the status text is still
  // shown.
  if (!summary.aborted) {
    form_.SetEnabled(false);
    form_.interaction().Message(form_.hwnd(), summary.boxText, summary.boxTitle,
                                MB_OK | MB_ICONINFORMATION | ui::kOnTop);
    form_.SetEnabled(true);
  }
  LeaveBusy(form_);
  form_.ShowStatus(summary.statusText);
}

}  // namespace norvane
