#include "app/main_window_scan.h"

#include "base/message_slots.h"

#include <windows.h>

#include "app/main_window.h"
#include "app/main_window_busy.h"
#include "scan/quick_scan.h"
#include "ui/message_pump.h"

namespace norvane {

namespace {

using namespace message_slots;

// Often enough for Abort and repainting to feel immediate.
constexpr std::chrono::milliseconds kCatchUpInterval{80};

}  // namespace

MainWindowScan::MainWindowScan(TForm1& form, SharedObjects& shared)
    : form_(form),
      shared_(shared),
      machine_(shared.folderOverrides),
      catchUpClock_(kCatchUpInterval) {
  machine_.SetMessagePump([this] { PumpMessages(); });
  // The inventory is ordered as the system compares texts.
  shared_.inventory = FileInventory(CompareAsSystemIgnoringCase);
}

int MainWindowScan::Ask(const std::string& text, const std::string& title, unsigned style) {
  return form_.interaction().Message(form_.hwnd(), text, title, style | ui::kOnTop);
}

void MainWindowScan::Run(const ScanFolderRowSet* onlyRows) {
  const MessageTexts& texts = shared_.texts;
  const std::string question =
      texts[kScanQuestion] + "\r\r" + texts[kImportantNote] + "\r" + texts[kCloseBrowsers];
  if (Ask(question, texts[kQuestionTitle], MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  Scan(onlyRows);
}

ScanSummary MainWindowScan::Scan(const ScanFolderRowSet* onlyRows) {
  QuickScanOptions options;
  options.ignoredFiles = &shared_.ignoreLists.FileIgnoreEntries();
  options.onlyRows = onlyRows;
  serviceRefreshTime_ = inventoryTime_ = {};
  catchUps_ = 0;
  catchUpTime_ = {};
  options.prepare = [this] {
    using Clock = ui::IntervalClock::Clock;
    ShowPending();  // "Initialize some settings, please wait..."
    const auto start = Clock::now();
    if (refreshServices) refreshServices();
    const auto refreshed = Clock::now();
    serviceRefreshTime_ = refreshed - start;
    BuildInventory();
    inventoryTime_ = Clock::now() - refreshed;
  };
  lastSummary_ =
      QuickScan(shared_.database, shared_.inventory, shared_.scan, shared_.texts, machine_, *this).Run(options);
  return lastSummary_;
}

void MainWindowScan::ScanForLog(ReportLog& log) {
  if (shared_.inventory.Empty()) BuildInventory();
  reportLog_ = &log;
  QuickScanOptions options;
  options.logMode = true;
  try {
    lastSummary_ =
        QuickScan(shared_.database, shared_.inventory, shared_.scan, shared_.texts, machine_, *this).Run(options);
  } catch (...) {
    reportLog_ = nullptr;
    ShowPending();
    throw;
  }
  reportLog_ = nullptr;
  // No end of scan in log mode: what the clock has not shown yet is shown now.
  ShowPending();
}

void MainWindowScan::ReportLine(const std::string& line) {
  if (reportLog_ && reportLog_->InProgress()) reportLog_->Line(line);
}

void MainWindowScan::BuildInventory() {
  ProcessInventorySource processes(machine_.Processes());
  InventoryProgress progress;
  progress.pump = [this] { PumpMessages(); };
  progress.showPath = [this](const std::string& path) {
    StatusText(path);
    if (showInventoryPath) showInventoryPath(path);
  };
  std::vector<InventorySource*> sources = {&processes};
  sources.insert(sources.end(), laterInventorySources.begin(), laterInventorySources.end());
  BuildFileInventory(shared_.inventory, sources, progress);
}

void MainWindowScan::ClearResults() {
  // The window catches up at the scan's first turn.
  catchUpClock_.Restart();
  statusPending_ = false;
  pendingLog_.clear();
  pendingRows_.clear();
  form_.Memo2.Clear();
  shared_.scanLog.clear();
  form_.List1.Clear();
  placeholderRow_ = false;
}

void MainWindowScan::BeginScan() {
  // Row 0 says the scan runs; it goes when the scan ends, so rows are counted
  // without it.
  form_.List1.Add(shared_.texts[kScanningRow], false);
  placeholderRow_ = true;
  EnterBusy(form_);
}

void MainWindowScan::LogLine(const std::string& line) {
  shared_.scanLog.push_back(line);
  pendingLog_.push_back(line);
}

void MainWindowScan::StatusText(const std::string& text) {
  pendingStatus_ = text;
  statusPending_ = true;
}

int MainWindowScan::AddRow(const std::string& text, bool ticked) {
  // The row's index once the "Scanning..." row is gone. A log-mode scan has
  // none, so there the index is the row's own: the fix and the quarantine
  // read the row of an alert by it.
  const int row = form_.List1.Count() + static_cast<int>(pendingRows_.size()) - (placeholderRow_ ? 1 : 0);
  pendingRows_.push_back({text, ticked});
  return row;
}

void MainWindowScan::ShowPending() {
  if (!pendingRows_.empty()) {
    form_.List1.BeginUpdate();
    for (const PendingRow& row : pendingRows_) form_.List1.Add(row.text, row.ticked);
    form_.List1.EndUpdate();
    pendingRows_.clear();
  }
  if (!pendingLog_.empty()) {
    form_.Memo2.AddLines(pendingLog_);
    pendingLog_.clear();
  }
  if (statusPending_) {
    statusPending_ = false;
    form_.ShowStatus(pendingStatus_);
  }
}

// The engine calls this between steps, where it can take an Abort.
void MainWindowScan::PumpMessages() {
  if (!catchUpClock_.Due()) return;
  const auto start = ui::IntervalClock::Clock::now();
  ShowPending();
  ui::ProcessMessages();
  const auto took = ui::IntervalClock::Clock::now() - start;
  catchUpClock_.Mark(took);
  ++catchUps_;
  catchUpTime_ += took;
}

void MainWindowScan::EndOfScan(const ScanSummary& summary) {
  ShowPending();
  bool fullScanWanted = false;
  switch (summary.outcome) {
    case ScanOutcome::ThreatsFound:
      form_.Button2.SetEnabled(true);
      form_.SetEnabled(false);
      Ask(summary.boxText, summary.boxTitle, MB_OK | MB_ICONINFORMATION);
      // Copies of what was found may sit elsewhere under other names.
      fullScanWanted = showFullScan &&
                      Ask(shared_.texts[kOfferFullScan], shared_.texts[kQuestionTitle], MB_YESNO | MB_ICONQUESTION) ==
                          IDYES;
      form_.SetEnabled(true);
      break;
    case ScanOutcome::Clean:
      form_.List1.Add(shared_.texts[kCleanRow], false);
      form_.SetEnabled(false);
      Ask(summary.boxText, summary.boxTitle, MB_OK | MB_ICONINFORMATION);
      if (summary.askLogUpload &&
          Ask(summary.uploadQuestion, summary.uploadTitle, MB_YESNO | MB_ICONQUESTION) == IDYES && uploadLog) {
        uploadLog();
      }
      form_.Button2.SetEnabled(false);
      form_.SetEnabled(true);
      break;
    case ScanOutcome::Aborted:
      // Not every record was checked, so never "clean": the row says how far it got.
      form_.List1.Add(summary.abortedText, false);
      form_.SetEnabled(false);
      Ask(summary.boxText, summary.boxTitle, MB_OK | MB_ICONINFORMATION);
      form_.Button2.SetEnabled(false);
      form_.SetEnabled(true);
      break;
    case ScanOutcome::DatabaseUnavailable:
      // Never "clean": nothing was scanned.
      form_.SetEnabled(false);
      Ask(summary.boxText, summary.boxTitle, MB_OK | MB_ICONERROR);
      form_.Button2.SetEnabled(false);
      form_.SetEnabled(true);
      break;
  }
  if (placeholderRow_ && form_.List1.Count() > 0) form_.List1.DeleteRow(0);
  placeholderRow_ = false;
  LeaveBusy(form_);
  form_.ShowStatus(summary.statusText);
  // Last, with the scan page idle: the window takes the main window from here.
  if (fullScanWanted) showFullScan();
}

}  // namespace norvane
