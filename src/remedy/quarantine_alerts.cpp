#include "remedy/quarantine_alerts.h"

#include "base/message_slots.h"
#include "base/message_texts.h"
#include "remedy/remedy_machine.h"
#include "base/path_text.h"
#include "scan/scan_state.h"

namespace norvane {

namespace {

using namespace message_slots;

constexpr NotKeptReason kReasons[] = {NotKeptReason::QuarantineNotWritable, NotKeptReason::IndexUnreadable,
                                      NotKeptReason::FileUnreadable, NotKeptReason::EarlierCopyUnusable};

bool IsPrimary(const TFileList& alert) { return !alert.FromFullScan && !alert.InFolder; }

}  // namespace

QuarantineAlerts::QuarantineAlerts(ScanState& state, const MessageTexts& texts, RemedyMachine& machine,
                                   RemedySink& sink)
    : state_(state), texts_(texts), machine_(machine), sink_(sink) {}

// "Already in quarantine" keeps the file only when its earlier copy is really
// there, as long as the file, and recorded with the file's MD5 as it is now.
bool QuarantineAlerts::EarlierCopyKeeps(const std::string& path) {
  const std::optional<EarlierCopy> copy = machine_.EarlierCopyOf(path);
  if (!copy || copy->copyPath.empty()) return false;
  const std::int64_t size = machine_.FileSize(copy->copyPath);
  return size >= 0 && size == machine_.FileSize(path) && !copy->md5.empty() &&
         EqualsIgnoringCase(copy->md5, machine_.FileMd5Text(path));
}

void QuarantineAlerts::Log(const std::string& text) { sink_.LogLine(start_ + text); }

QuarantineAlertsSummary QuarantineAlerts::Run() {
  start_ = machine_.TimeText();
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

  Log(texts_[kCurrentProcessFinished]);
  Log(texts_[kToFixClickFix]);
  // Before the box, so the fix question that follows finds them unticked.
  for (const NotKeptFile& file : summary.notKept) {
    if (file.row != -1) sink_.UntickRow(file.row);
  }
  sink_.ShowInformation(CountBoxText(summary), texts_[kInformation]);
  sink_.StatusText(texts_[kProcessFinished]);
  sink_.EndWork(/*fixAvailable=*/true);
  return summary;
}

std::string QuarantineAlerts::CountBoxText(const QuarantineAlertsSummary& summary) const {
  std::string text = std::to_string(summary.added) + texts_[kAlertsAdded];
  for (NotKeptReason reason : kReasons) {
    int count = 0;
    for (const NotKeptFile& file : summary.notKept) count += file.reason == reason ? 1 : 0;
    if (count > 0) text += "\r\r" + std::to_string(count) + texts_[kNotKeptUnticked] + NotKeptReasonText(texts_, reason);
  }
  return text + "\r\r" + texts_[kNote] + "\r" + texts_[kToCleanClickFix];
}

void QuarantineAlerts::AddAlert(const TFileList& alert, QuarantineAlertsSummary& summary) {
  sink_.StatusText(texts_[kAddInQuarantineStatus] + alert.VirusName);
  Log(texts_[kAddInQuarantineLog] + alert.VirusName);
  if (!machine_.FilePresent(alert.Path)) return;
  if (state_.abortRequested) return;

  // A running program holds its file; ending it first lets the copy read it.
  machine_.TerminateByFileName(FileNameOf(alert.Path));
  if (ContainsIgnoringCase(alert.VirusName, "lock:")) {
    summary.lockedNotCopied.push_back(alert.Path);
    return;
  }

  ++summary.attempted;
  switch (machine_.AddToQuarantine(alert.Path, alert.VirusName, alert.Md5)) {
    case AddResult::Added:
      ++summary.added;
      Log(texts_[kFileAdded] + alert.Path);
      return;
    case AddResult::AlreadyInQuarantine:
      if (!EarlierCopyKeeps(alert.Path)) return NotKept(alert, NotKeptReason::EarlierCopyUnusable, summary);
      ++summary.alreadyInQuarantine;
      Log(texts_[kCannotAddLog] + alert.Path);
      return;
    case AddResult::IndexUnreadable:
      return NotKept(alert, NotKeptReason::IndexUnreadable, summary);
    case AddResult::CannotCopy:
      // The store does not say which end failed: a file that can be read
      // leaves the quarantine to blame.
      if (!machine_.FileReadable(alert.Path)) return NotKept(alert, NotKeptReason::FileUnreadable, summary);
      [[fallthrough]];
    case AddResult::CannotCreateFolder:
    case AddResult::IndexNotSaved:
      return NotKept(alert, NotKeptReason::QuarantineNotWritable, summary);
  }
}

void QuarantineAlerts::NotKept(const TFileList& alert, NotKeptReason reason, QuarantineAlertsSummary& summary) {
  const bool primaryRow = IsPrimary(alert) && alert.Row != -1;
  summary.notKept.push_back({alert.Path, primaryRow ? alert.Row : -1, reason});
  Log(": " + NotKeptReasonText(texts_, reason) + " " + alert.Path);
}

bool AskAddToQuarantine(const MessageTexts& texts, RemedySink& sink) {
  return sink.AskYesNo(texts[kAddQuestion], texts[kQuestion]);
}

std::string NotKeptReasonText(const MessageTexts& texts, NotKeptReason reason) {
  switch (reason) {
    case NotKeptReason::QuarantineNotWritable:
      return texts[kQuarantineNotWritable];
    case NotKeptReason::IndexUnreadable:
      return texts[kIndexUnreadable];
    case NotKeptReason::FileUnreadable:
      return texts[kFileUnreadable];
    case NotKeptReason::EarlierCopyUnusable:
      break;
  }
  return texts[kEarlierCopyUnusable];
}

}  // namespace norvane
