// The fix as the main window runs it: the question first, then the fix engine
// reports into the results rows (List1), the scan log memo (Memo2), status
// panel 0 and message boxes, with Timer1 showing the seconds of retries.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/shared_objects.h"
#include "remedy/fix_alerts.h"
#include "remedy/remedy_sink.h"

namespace norvane {

class TForm1;

class MainWindowFix : public RemedySink {
 public:
  MainWindowFix(TForm1& form, SharedObjects& shared);

  // The log upload, offered at the end when the update list allows it.
  std::function<void()> uploadLog;
  // Runs after every fix: the lists of autostart places read before it are stale.
  std::function<void()> afterFix;

  // "Fix": asks whether to fix the selected alerts; on Yes runs the fix.
  void Run();
  // The fix itself, without the question (the full scan's abort dialog and the
  // adding to the quarantine call it).
  FixSummary Fix();
  // Files that the next question's fix leaves alone: those the quarantine
  // could not keep and that have no row the user could untick or tick again.
  void LeaveAloneInNextFix(std::vector<std::string> paths) { leaveAlone_ = std::move(paths); }

  void BeginWork() override;
  void EndWork(bool fixAvailable) override;
  void LogLine(const std::string& line) override;
  void StatusText(const std::string& text) override;
  bool IsRowTicked(int row) override;
  void SetRowText(int row, const std::string& text) override;
  void UntickRow(int row) override;
  void ShowInformation(const std::string& text, const std::string& title) override;
  void ShowError(const std::string& text, const std::string& title) override;
  bool AskYesNo(const std::string& text, const std::string& title) override;
  void PumpMessages() override;
  void StartElapsed(const RetryClock& clock) override;
  void StopElapsed(double seconds) override;

 private:
  // A box with the main window disabled while it is up.
  int Show(const std::string& text, const std::string& title, unsigned style);

  FixSummary Fix(const std::vector<std::string>& leaveAlone);

  TForm1& form_;
  SharedObjects& shared_;
  std::vector<std::string> leaveAlone_;
};

}  // namespace norvane
