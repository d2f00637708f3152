#include "remedy/quarantine_alerts.h"

#include <windows.h>

#include "app/message_texts.h"
#include "platform/local_time_text.h"
#include "quarantine/quarantine_store.h"
#include "scan/file_tests.h"
#include "scan/path_text.h"
#include "scan/process_snapshot.h"
#include "scan/scan_state.h"

namespace norvane {

namespace {

enum Slot {
  kInformation = 23,
  kQuestion = 28,
  kAddingAlerts = 50,
  kAddInQuarantineStatus = 51,
  kAddInQuarantineLog = 52,
  kFileAdded = 53,
  kCannotAdd = 54,
  kCurrentProcessFinished = 55,
  kToFixClickFix = 56,
  kAlertsAdded = 57,
  kProcessFinished = 58,
  kAddQuestion = 108,
  kNote = 136,
  kToCleanClickFix = 137,
};

// Not a text of the table: an unreadable index is worth saying once, since
// every add of the run fails the same way and nothing is kept.
constexpr const char* kIndexUnreadableLine = ": Quarantine.info cannot be read; no file was added to the quarantine.";

bool IsPrimary(const TFileList& alert) { return !alert.FromFullScan && !alert.InFolder; }

}  // namespace

QuarantineAlerts::QuarantineAlerts(ScanState& state, const MessageTexts& texts, QuarantineStore& store,
                                   RemedySink& sink)
    : state_(state), texts_(texts), store_(store), sink_(sink) {}

void QuarantineAlerts::Log(const std::string& text) { sink_.LogLine(start_ + text); }

QuarantineAlertsSummary QuarantineAlerts::Run() {
  start_ = timeText ? timeText() : LongTimeText();
  QuarantineAlertsSummary summary;

  sink_.LogLine("");
  Log(": " + texts_[kAddingAlerts]);
  state_.abortRequested = false;
  sink_.BeginWork();

  // A copy: the pump runs window code, and whatever refills the program-wide
  // list meanwhile must neither pull it from under this loop nor add to it.
  const std::vector<TFileList> alerts = state_.alerts.Items();
  for (const TFileList& alert : alerts) {
    sink_.PumpMessages();
    if (state_.abortRequested) break;
    if (alert.IsFolder || alert.IsSubfolder) continue;
    // A row the user unticked spares its file; alerts without a row (files in
    // infected folders, full-scan finds) are always taken.
    if (IsPrimary(alert) && alert.Row != -1 && !sink_.IsRowTicked(alert.Row)) continue;
    AddAlert(alert, summary);
  }
  summary.aborted = state_.abortRequested;
  if (summary.indexUnreadable) Log(kIndexUnreadableLine);

  Log(texts_[kCurrentProcessFinished]);
  Log(texts_[kToFixClickFix]);
  sink_.ShowInformation(std::to_string(summary.added) + texts_[kAlertsAdded] + "\r\r" + texts_[kNote] + "\r" +
                            texts_[kToCleanClickFix],
                        texts_[kInformation]);
  sink_.StatusText(texts_[kProcessFinished]);
  sink_.EndWork(/*fixAvailable=*/true);
  return summary;
}

void QuarantineAlerts::AddAlert(const TFileList& alert, QuarantineAlertsSummary& summary) {
  sink_.StatusText(texts_[kAddInQuarantineStatus] + alert.VirusName);
  Log(texts_[kAddInQuarantineLog] + alert.VirusName);
  if (!FilePresent(alert.Path)) return;
  if (state_.abortRequested) return;

  // A running program holds its file; ending it first lets the copy read it.
  const std::string name = FileNameOf(alert.Path);
  if (terminateByFileName) {
    terminateByFileName(name);
  } else {
    TerminateByFileName(name);
  }
  if (ContainsIgnoringCase(alert.VirusName, "lock:")) {
    ++summary.lockedSkipped;
    return;
  }

  ++summary.attempted;
  const AddResult result = store_.AddToQuarantine(alert.Path, alert.VirusName, alert.Md5);
  switch (result) {
    case AddResult::Added:
      ++summary.added;
      Log(texts_[kFileAdded] + alert.Path);
      return;
    case AddResult::AlreadyInQuarantine:
      ++summary.alreadyInQuarantine;
      break;
    case AddResult::IndexUnreadable:
      summary.indexUnreadable = true;
      ++summary.notKept;
      break;
    case AddResult::CannotCreateFolder:
    case AddResult::CannotCopy:
    case AddResult::IndexNotSaved:
      ++summary.notKept;
      break;
  }
  Log(texts_[kCannotAdd] + alert.Path);
}

bool AskAddToQuarantine(const MessageTexts& texts, RemedySink& sink) {
  return sink.AskYesNo(texts[kAddQuestion], texts[kQuestion]);
}

}  // namespace norvane
