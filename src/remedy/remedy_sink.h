// How the fix and the adding of alerts to the quarantine report. The main
// window shows it in its results rows, scan log memo, status bar and message
// boxes; nvscan prints it and answers its questions itself. The engines never
// talk to a window.
#pragma once

#include <string>

#include "remedy/retry_clock.h"

namespace norvane {

class RemedySink {
 public:
  virtual ~RemedySink() = default;

  // Work starts: Fix and Quick scan off, Abort on, Back hidden.
  virtual void BeginWork() {}
  // Work ends: Quick scan on, Abort off, Back shown; Fix on only when
  // fixAvailable (after adding to the quarantine the fix is still to come).
  virtual void EndWork(bool /*fixAvailable*/) {}

  // A line of the scan log.
  virtual void LogLine(const std::string& line) = 0;
  // The first panel of the status bar.
  virtual void StatusText(const std::string& text) = 0;

  // The results row of a primary alert (TFileList::Row).
  virtual bool IsRowTicked(int row) = 0;
  virtual void SetRowText(int row, const std::string& text) = 0;
  // Takes the tick off a row, so the fix spares it unless the user ticks it again.
  virtual void UntickRow(int /*row*/) {}

  // Message boxes. The main window shows them on top with itself disabled.
  virtual void ShowInformation(const std::string& text, const std::string& title) = 0;
  virtual void ShowError(const std::string& text, const std::string& title) = 0;
  virtual bool AskYesNo(const std::string& text, const std::string& title) = 0;

  // Between steps, so a window stays responsive and Abort can be pressed.
  virtual void PumpMessages() {}

  // The seconds of retrying on the current file. The fix counts and judges
  // them on its own clock; a window may read that clock to show them until
  // StopElapsed, which gives the final count.
  virtual void StartElapsed(const RetryClock& /*clock*/) {}
  virtual void StopElapsed(double /*seconds*/) {}
};

}  // namespace norvane
