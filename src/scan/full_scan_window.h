// The full scan window: the fixed drives to search for copies of the files a
// quick scan found. "Scan" closes it and the scan starts a second later, from
// the message loop; "Abort" closes it and asks whether to give the full scan
// up, and, when something was found, whether to fix now. The main window and
// the scan engine live above this layer: the program wires them in through
// FullScanWindowLinks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "scan/scan_state.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/timer.h"

namespace norvane {

struct FullScanWindowLinks {
  // Enables or disables the main window.
  std::function<void(bool enabled)> enableMainWindow;
  // The roots of the fixed drives ("C:\\"), in the system's order.
  std::function<std::vector<std::string>()> fixedDrives;
  // Runs the full scan over a drive list ("C:\\;D:\\;") into the main window.
  std::function<void(const std::string& driveList)> runFullScan;
  // Runs the fix without its question.
  std::function<void()> runFix;
  // The abort dialog let the full scan go without fixing: the main window's
  // scan page as after a scan (Abort off, Quick scan and Fix on, Back shown)
  // with this status text.
  std::function<void(const std::string& statusText)> leaveScanPage;
};

class TForm3 : public ui::Form {
 public:
  // state holds the abort request and the found counter the abort dialog reads.
  TForm3(ui::Interaction& interaction, const MessageTexts& texts, ScanState& state);
  static ui::FormOptions Options();

  void SetLinks(FullScanWindowLinks links) { links_ = std::move(links); }

  // The drive list as the scan will get it: each ticked root followed by ";".
  const std::string& DriveList() const { return driveList_; }
  // Abort was pressed and the full scan given up (cleared on show).
  bool Aborted() const { return aborted_; }
  // The abort dialog's Yes to cleaning ran the fix (cleared on show).
  bool FixRequested() const { return fixRequested_; }

  // Handlers, named as designed.
  void dsButton2Click();
  void cList1ClickCheck();
  void xpButton1Click();
  void xpButton3Click();
  void Timer1Timer();

  ui::Memo Memo1;
  ui::GroupBox GroupBox1;
  ui::CheckListBox cList1;
  ui::Button xpButton2;
  ui::Label Label1;
  ui::Button xpButton1;
  ui::Button xpButton3;
  ui::Timer Timer1;

 protected:
  void CreateControls() override;
  void FormShow() override;
  void FormClose() override;

 private:
  void AbortDialog();
  void ShowDriveList();
  void EnableMainWindow(bool enabled);

  const MessageTexts& texts_;
  ScanState& state_;
  FullScanWindowLinks links_;
  std::string driveList_;
  bool aborted_ = false;
  bool fixRequested_ = false;
  // While Refresh fills the list, its ticks are not the user's.
  bool filling_ = false;
};

}  // namespace norvane
