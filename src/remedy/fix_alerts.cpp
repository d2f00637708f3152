#include "remedy/fix_alerts.h"

#include "base/message_slots.h"
#include "base/message_texts.h"
#include "remedy/fix_alerts_text.h"
#include "remedy/remedy_machine.h"
#include "remedy/remedy_sink.h"
#include "base/path_text.h"
#include "scan/scan_state.h"

namespace norvane {

namespace {

using namespace message_slots;

const char kFolderFailedRow[] = "Err...";
// Not a text of the language table: said only in the scan log.
const char kLeftInPlaceLogText[] = ": On the registry ignore list, left in place: ";
const char kFileFailedRowPrefix[] = "[Err] ";

bool IsPrimary(const TFileList& alert) { return !alert.FromFullScan && !alert.InFolder; }

}  // namespace

FixAlerts::FixAlerts(ScanState& state, const MessageTexts& texts, RemedyMachine& machine, RemedySink& sink)
    : state_(state),
      texts_(texts),
      machine_(machine),
      sink_(sink),
      retryClock_([&machine] { return machine.MonotonicSeconds(); }) {}

void FixAlerts::Log(const std::string& text) { sink_.LogLine(startTime_ + text); }

FixSummary FixAlerts::Run() {
  summary_ = FixSummary();
  startTime_ = machine_.TimeText();
  sink_.LogLine("");
  Log(": " + texts_[kCleaningPleaseWait]);
  state_.abortRequested = false;
  sink_.BeginWork();

  // The fix works on the alerts as they were when it started: its message
  // pumps run window code, and whatever refills the program-wide list
  // meanwhile must neither pull it from under these loops nor add to them.
  const std::vector<TFileList> alerts = state_.alerts.Items();
  summary_.aborted = FixFiles(alerts) == Step::Aborted || FixFolders(alerts) == Step::Aborted;
  Finish();
  return summary_;
}

FixAlerts::Step FixAlerts::FixFiles(const std::vector<TFileList>& alerts) {
  for (const TFileList& alert : alerts) {
    if (state_.abortRequested) return Step::Aborted;
    if (alert.IsFolder || alert.IsSubfolder) continue;
    const bool primaryRow = IsPrimary(alert) && alert.Row != -1;
    // Alerts without a row of their own (files inside an infected folder,
    // copies found by the full scan) are always cleaned.
    if (primaryRow && !sink_.IsRowTicked(alert.Row)) continue;
    // Whatever a database or a tick asks, Windows keeps its own files.
    if (machine_.IsProtectedFile(alert.Path)) {
      summary_.protectedFiles.push_back(alert.Path);
      Log(": " + alert.Path + texts_[kProtectedFileMark]);
      continue;
    }
    if (leaveAlone && leaveAlone(alert.Path)) {
      summary_.leftFiles.push_back(alert.Path);
      continue;
    }

    sink_.StatusText(texts_[kCleaningStatus] + alert.VirusName);
    Log(texts_[kCleaningLog] + alert.VirusName);
    if (primaryRow) sink_.SetRowText(alert.Row, texts_[kCleaningRow]);
    retryClock_.Start();
    sink_.StartElapsed(retryClock_);
    sink_.PumpMessages();

    // A file that is already gone counts as cleaned. "Lock:" alerts take the
    // same deletion as any other.
    if (machine_.FilePresent(alert.Path) && DeleteWithRetries(alert.Path) == Step::Aborted) {
      StopRetryClock();
      return Step::Aborted;
    }

    int summaryLine = -1;
    if (state_.sendLogOffer) summaryLine = SummaryLineIndexOf(state_.summary.Lines(), alert.Path);
    if (machine_.FilePresent(alert.Path)) {
      FileFailed(alert, primaryRow, summaryLine);
    } else {
      FileCleaned(alert, primaryRow, summaryLine);
    }
  }
  return Step::Done;
}

FixAlerts::Step FixAlerts::DeleteWithRetries(const std::string& path) {
  const std::string name = FileNameOf(path);
  const auto attempt = [&] {
    machine_.TerminateByFileName(name);
    sink_.PumpMessages();
    machine_.RemoveFile(path);
  };
  attempt();
  // Failures are ignored: only the file's presence decides.
  machine_.RemoveAutostartValues(path);
  for (const std::string& value : machine_.TakeValuesLeftInPlace()) Log(kLeftInPlaceLogText + value);
  // At least one more attempt, so every file is deleted twice: a program
  // ended a moment ago may still hold it the first time.
  do {
    attempt();
    if (state_.abortRequested) return Step::Aborted;
    // A surviving file whose time stamp the presence test rejects is still
    // there, so the time is not judged here: it keeps being retried.
  } while (machine_.FileListed(path) && retryClock_.Seconds() <= kFixRetrySeconds);
  return Step::Done;
}

double FixAlerts::StopRetryClock() {
  const double seconds = retryClock_.Seconds();
  sink_.StopElapsed(seconds);
  return seconds;
}

void FixAlerts::FileCleaned(const TFileList& alert, bool primaryRow, int summaryLine) {
  const double seconds = StopRetryClock();
  ++summary_.cleanedCount;
  if (primaryRow) sink_.SetRowText(alert.Row, CleanedRowText(texts_[kCleanedRow], seconds, machine_.DecimalSeparator()));
  Log(texts_[kFileCleaned] + alert.Path);
  if (summaryLine >= 0) state_.summary.MutableLines()[summaryLine] += SummaryStatusWord(true, false);
}

void FixAlerts::FileFailed(const TFileList& alert, bool primaryRow, int summaryLine) {
  StopRetryClock();
  summary_.failedFiles.push_back(alert.Path);
  if (primaryRow) sink_.SetRowText(alert.Row, kFileFailedRowPrefix + alert.Path);
  Log(texts_[kCannotCleanLog]);
  if (summaryLine >= 0) {
    state_.summary.MutableLines()[summaryLine] += SummaryStatusWord(false, IsLockAlertName(alert.VirusName));
  }
  sink_.ShowError(texts_[kCannotCleanBox] + alert.Path + ".", texts_[kErrorTitle]);
}

FixAlerts::Step FixAlerts::FixFolders(const std::vector<TFileList>& alerts) {
  // Subfolders follow their parents in the list, so the last goes first.
  for (std::size_t i = alerts.size(); i-- > 0;) {
    sink_.PumpMessages();
    if (state_.abortRequested) return Step::Aborted;
    const TFileList& alert = alerts[i];
    if (!alert.IsFolder && !alert.IsSubfolder) continue;
    // The folder's tick is not consulted: its files were cleaned anyway.
    const bool removed = machine_.RemoveFolder(alert.Path);
    const bool hasRow = alert.IsFolder && alert.Row != -1;
    if (removed) {
      ++summary_.cleanedCount;
      Log(texts_[kDirectoryRemoved] + alert.Path);
    } else {
      summary_.failedFolders.push_back(alert.Path);
      Log(texts_[kCannotRemoveDirectory] + alert.Path);
    }
    if (hasRow) {
      try {
        sink_.SetRowText(alert.Row, removed ? texts_[kFolderCleanedRow] : std::string(kFolderFailedRow));
      } catch (...) {
        // A row that cannot be written does not stop the removal of the others.
      }
    }
  }
  return Step::Done;
}

void FixAlerts::Finish() {
  if (summary_.aborted) {
    Log(texts_[kCleaningAborted]);
    sink_.LogLine(texts_[kScanAgainHint]);
  } else {
    Log(texts_[kCleaningFinished]);
    sink_.ShowInformation(std::to_string(summary_.cleanedCount) + texts_[kAlertsCleaned], texts_[kInformationTitle]);
    if (state_.sendLogOffer && sink_.AskYesNo(texts_[kSendFixLogQuestion], texts_[kQuestionTitle]) && uploadLog) {
      uploadLog();
    }
  }
  sink_.EndWork(false);
  sink_.StatusText(texts_[state_.abortRequested ? kFixAborted : kFixFinished]);
}

}  // namespace norvane
