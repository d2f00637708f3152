#include "app/main_window_scan.h"

#include <windows.h>

#include "app/main_window.h"
#include "scan/quick_scan.h"
#include "ui/message_pump.h"

namespace norvane {

namespace {

enum Slot {
  kScanningRow = 8,
  kCleanRow = 25,
  kQuestionTitle = 28,
  kScanQuestion = 59,
  kImportantNote = 134,
  kCloseBrowsers = 135,
};

// Often enough for Abort and repainting to feel immediate.
constexpr std::chrono::milliseconds kWindowUpdateInterval{50};

}  // namespace

MainWindowScan::MainWindowScan(TForm1& form, SharedObjects& shared)
    : form_(form),
      shared_(shared),
      machine_(shared.folderOverrides),
      statusClock_(kWindowUpdateInterval),
      pumpClock_(kWindowUpdateInterval) {
  machine_.SetMessagePump([this] { PumpMessages(); });
  // The inventory is ordered as the system compares texts.
  shared_.inventory = FileInventory(CompareAsSystemIgnoringCase);
}

int MainWindowScan::Ask(const std::string& text, const std::string& title, unsigned style) {
  return form_.interaction().Message(form_.hwnd(), text, title, style | ui::kOnTop);
}

void MainWindowScan::Run() {
  const MessageTexts& texts = shared_.texts;
  const std::string question =
      texts[kScanQuestion] + "\r\r" + texts[kImportantNote] + "\r" + texts[kCloseBrowsers];
  if (Ask(question, texts[kQuestionTitle], MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  Scan();
}

ScanSummary MainWindowScan::Scan() {
  QuickScanOptions options;
  options.prepare = [this] {
    if (refreshServices) refreshServices();
    BuildInventory();
  };
  lastSummary_ =
      QuickScan(shared_.database, shared_.inventory, shared_.scan, shared_.texts, machine_, *this).Run(options);
  return lastSummary_;
}

void MainWindowScan::BuildInventory() {
  ProcessInventorySource processes(machine_.Processes());
  InventoryProgress progress;
  progress.pump = [this] { PumpMessages(); };
  progress.showPath = [this](const std::string& path) { StatusText(path); };
  std::vector<InventorySource*> sources = {&processes};
  sources.insert(sources.end(), laterInventorySources.begin(), laterInventorySources.end());
  BuildFileInventory(shared_.inventory, sources, progress);
}

void MainWindowScan::BeginScan() {
  // The first status text and the first turn of the pump come at once.
  statusClock_.Restart();
  pumpClock_.Restart();
  statusPending_ = false;
  form_.Memo2.Clear();
  shared_.scanLog.clear();
  form_.List1.Clear();
  // Row 0 says the scan runs; it goes when the scan ends, so rows are counted
  // without it.
  form_.List1.Add(shared_.texts[kScanningRow], false);
  form_.Button2.SetEnabled(false);
  form_.Button1.SetEnabled(false);
  form_.Button3.SetEnabled(true);
  form_.Button6.SetVisible(false);
}

void MainWindowScan::LogLine(const std::string& line) {
  form_.Memo2.AddLine(line);
  shared_.scanLog.push_back(line);
}

void MainWindowScan::StatusText(const std::string& text) {
  pendingStatus_ = text;
  statusPending_ = true;
  if (statusClock_.Due()) ShowPendingStatus();
}

void MainWindowScan::ShowPendingStatus() {
  if (!statusPending_) return;
  statusPending_ = false;
  form_.ShowStatus(pendingStatus_);
}

int MainWindowScan::AddRow(const std::string& text, bool ticked) { return form_.List1.Add(text, ticked) - 1; }

void MainWindowScan::PumpMessages() {
  if (!pumpClock_.Due()) return;
  ShowPendingStatus();
  ui::ProcessMessages();
}

void MainWindowScan::EndOfScan(const ScanSummary& summary) {
  ShowPendingStatus();
  switch (summary.outcome) {
    case ScanOutcome::ThreatsFound:
      form_.Button2.SetEnabled(true);
      form_.SetEnabled(false);
      Ask(summary.boxText, summary.boxTitle, MB_OK | MB_ICONINFORMATION);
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
  if (form_.List1.Count() > 0) form_.List1.DeleteRow(0);
  form_.Button1.SetEnabled(true);
  form_.Button3.SetEnabled(false);
  form_.Button6.SetVisible(true);
  form_.ShowStatus(summary.statusText);
}

}  // namespace norvane
