#include "app/main_window.h"

#include "base/message_slots.h"

#include "app/program_windows.h"
#include "platform/settings.h"
#include "platform/supported_system.h"
#include "database/data_file.h"
#include "ui/interaction.h"
#include "ui/program_icon.h"

namespace norvane {
namespace {

using namespace message_slots;

constexpr const char* kProgramName = "Norvane Pro - SE";
constexpr const char* kConnectionErrorText =
    "Cannot upgrade, please check your internet connection.\r\r"
    "Tips:\r"
    "1. Check if some firewall is disable Norvane Pro internet connection.\r"
    "2. Open Microsoft Internet Explorer and Turn off option Work offline if it is active.\r"
    "3. Make sure that you have latest Microsoft Internet Explorer version.";

// "Add to ignore list" on a results row: a file entry for the row's file (its
// threat name and MD5 kept beside it, for whoever reads the list later), or a
// folder entry for an infected folder, saved at once so that nvscan and the
// Ignore list window see it too.
void AddRowToIgnoreList(SharedObjects& shared, int row) {
  if (row < 0) return;
  for (const TFileList& alert : shared.scan.alerts.Items()) {
    if (alert.Row != row) continue;
    TFileIgnoreList entry;
    if (alert.IsFolder) {
      entry = FolderIgnoreEntry(alert.Path);
    } else {
      entry.EntryKind = "File";
      entry.IgnoredPath = alert.Path;
      entry.Text3 = alert.VirusName;
      entry.Text4 = alert.Md5;
    }
    shared.ignoreLists.AddFileIgnoreEntry(entry);
    shared.ignoreLists.SaveFileIgnoreList(shared.programFolder + kFileIgnoreListName);
    return;
  }
}

}  // namespace

TForm1::TForm1(ui::Interaction& interaction, SharedObjects& shared, std::function<std::string()> systemName)
    : ui::Form(interaction), shared_(shared), systemName_(std::move(systemName)) {}

ui::FormOptions TForm1::Options() {
  ui::FormOptions o;
  o.className = "TForm1";
  o.caption = kProgramName;
  o.frame = ui::Frame::FixedDialog;
  o.clientWidth = 605;
  o.clientHeight = 300;
  o.isMainWindow = true;
  return o;
}

void TForm1::Wire(ui::Button& button, void (TForm1::*handler)(), int hintSlot) {
  button.onClick = [this, handler] { (this->*handler)(); };
  // The hint is read when shown, so an applied language shows in it; it stays
  // after the mouse has left.
  button.onMouseMove = [this, hintSlot] { ShowStatus(shared_.texts[hintSlot]); };
}

void TForm1::CreateControls() {
  Note1.Create(*this, "Note1", {0, 0, 605, 281}, false);
  // Pages are made first and filled in page order: the creation order of the
  // controls is the order the language files list their captions in.
  ui::Panel& welcome = Note1.AddPage("TabSheet1", "Default");
  ui::Panel& scan = Note1.AddPage("TabSheet2", "1");
  ui::Panel& tasks = Note1.AddPage("TabSheet3", "2");
  ui::Panel& startup = Note1.AddPage("TabSheet4", "0");
  ui::Panel& about = Note1.AddPage("TabSheet5", "About");
  ui::Panel& services = Note1.AddPage("TabSheet6", "Service Manager");
  CreateWelcomePage(welcome);
  CreateScanPage(scan);
  CreateTaskPage(tasks);
  CreateStartupPage(startup);
  CreateAboutPage(about);
  CreateServicePage(services);

  sb1.Create(*this, "sb1", {280, 150, 50}, 19);
  sb1.SetPanelText(1, kProgramName);

  Timer1.Create(*this, "Timer1", 10);
  Timer1.onTimer = [this] { Timer1Timer(); };
  Timer3.Create(*this, "Timer3", 2000);
  Timer3.onTimer = [this] { Timer3Timer(); };
  CreateSystemMenu();
  CreateScanMenu();
}

void TForm1::CreateWelcomePage(ui::Panel& page) {
  Image1.Create(page, "Image1", {120, 10, 32, 32}, ui::ProgramPicture(32));
  GroupBox1.Create(page, "GroupBox1", "Welcome", {160, 4, 438, 46});
  Label2.Create(page, "Label2", "Last Update: ", {172, 24, 416, 18});
  Label2.hint = ui::kNoTranslationHint;   // written by the program
  Memo1.Create(page, "Memo1", {120, 56, 478, 220}, true);
  Memo1.SetText(MainWindowInformationText());

  // Made in the designed creation order; placed top to bottom as the column shows them.
  struct NavButton {
    ui::Button& button;
    const char* name;
    const char* caption;
    int row;
    void (TForm1::*handler)();
    int hint;
  };
  const NavButton column[] = {
      {Button17, "Button17", "Close", 10, &TForm1::Button17Click, kHintExit},
      {Button18, "Button18", "About", 6, &TForm1::Button18Click, kHintAbout},
      {Button4, "Button4", "Scan for viruses", 0, &TForm1::Button4Click, kHintScan},
      {Button7, "Button7", "Update", 1, &TForm1::Button7Click, kHintUpdate},
      {Button8, "Button8", "Task Manager", 2, &TForm1::Button8Click, kHintTasks},
      {Button9, "Button9", "Startup files", 4, &TForm1::Button9Click, kHintStartup},
      {Button10, "Button10", "Full report log", 5, &TForm1::Button10Click, kHintReport},
      {xpButton3, "xpButton3", "Report bug", 7, &TForm1::xpButton3Click, kHintReportBug},
      {xpButton4, "xpButton4", "Report virus", 8, &TForm1::xpButton4Click, kHintReportVirus},
      {xpButton6, "xpButton6", "Quarantine", 9, &TForm1::xpButton6Click, kHintQuarantine},
      {xpButton15, "xpButton15", "Services", 3, &TForm1::xpButton15Click, kHintServices},
  };
  for (const NavButton& b : column) {
    b.button.Create(page, b.name, b.caption, {6, 4 + b.row * 25, 105, 25});
    Wire(b.button, b.handler, b.hint);
  }
}

void TForm1::CreateScanPage(ui::Panel& page) {
  Label1.Create(page, "Label1", "Worms && Viruses list:", {8, 6, 300, 16});
  List1.Create(page, "List1", {8, 24, 589, 120});
  Memo2.Create(page, "Memo2", {8, 150, 589, 94}, true);
  Button1.Create(page, "Button1", "Quick scan", {8, 250, 100, 25});
  Button2.Create(page, "Button2", "Fix", {382, 250, 100, 25});
  Button3.Create(page, "Button3", "Abort", {114, 250, 100, 25});
  Button6.Create(page, "Button6", "Back", {497, 250, 100, 25});
  xpButton5.Create(page, "xpButton5", "Add to Quarantine", {236, 250, 140, 25});
  Wire(Button1, &TForm1::Button1Click, kHintQuickScan);
  Wire(Button2, &TForm1::Button2Click, kHintFix);
  Wire(Button3, &TForm1::Button3Click, kHintAbort);
  Wire(Button6, &TForm1::BackClick, kHintBack);
  Wire(xpButton5, &TForm1::xpButton5Click, kHintAddToQuarantine);
  // "Add to Quarantine" follows "Fix", whoever enables or disables it.
  Button2.onEnabledChanged = [this](bool enabled) { xpButton5.SetEnabled(enabled); };
  Button3.SetEnabled(false);
  Button2.SetEnabled(false);
}

void TForm1::CreateTaskPage(ui::Panel& page) {
  Label3.Create(page, "Label3", "Active Task(s):", {8, 6, 400, 16});
  ui::ListViewOptions options;
  options.checkBoxes = true;
  List2.Create(page, "List2", {8, 24, 589, 198}, options);
  List2.AddColumn("Task", 550);
  Button11.Create(page, "Button11", "End Task", {8, 250, 100, 25});
  Button12.Create(page, "Button12", "Refresh", {114, 250, 100, 25});
  Button13.Create(page, "Button13", "Back", {497, 250, 100, 25});
  cbx1.Create(page, "cbx1", "Delete process from your hard drive!", {8, 227, 400, 20});
  Wire(Button11, &TForm1::Button11Click, kHintEndTask);
  Wire(Button12, &TForm1::Button12Click, kHintRefreshTasks);
  Wire(Button13, &TForm1::BackClick, kHintBack);
}

void TForm1::CreateStartupPage(ui::Panel& page) {
  Label4.Create(page, "Label4", "Startup files:", {8, 6, 400, 16});
  ui::ListViewOptions options;
  options.checkBoxes = true;
  List3.Create(page, "List3", {8, 24, 589, 220}, options);
  List3.AddColumn("Program Key", 150);
  List3.AddColumn("Program Value", 300);
  Button14.Create(page, "Button14", "Delete values", {8, 250, 110, 25});
  Button15.Create(page, "Button15", "Refresh", {124, 250, 100, 25});
  Button16.Create(page, "Button16", "Back", {497, 250, 100, 25});
  xpButton14.Create(page, "xpButton14", "Details", {230, 250, 100, 25});
  Wire(Button14, &TForm1::Button14Click, kHintDeleteValues);
  Wire(Button15, &TForm1::Button15Click, kHintRefreshStartup);
  Wire(Button16, &TForm1::BackClick, kHintBack);
  Wire(xpButton14, &TForm1::DetailsClick, kHintDetails);
}

void TForm1::CreateAboutPage(ui::Panel& page) {
  Image2.Create(page, "Image2", {24, 24, 32, 32}, ui::ProgramIcon(32));
  Label6.Create(page, "Label6", "Norvane Pro - SE (Buld date: 4.2.2013)", {72, 32, 500, 18});
  Label6.hint = ui::kNoTranslationHint;   // a fixed fact
  Image3.Create(page, "Image3", {72, 64, 96, 96}, ui::ProgramPicture(96));
  Button19.Create(page, "Button19", "Back", {497, 250, 100, 25});
  Wire(Button19, &TForm1::BackClick, kHintBack);
}

void TForm1::CreateServicePage(ui::Panel& page) {
  ui::ListViewOptions options;
  options.gridLines = true;
  options.fullRowSelect = true;
  options.sortByCaption = true;
  ListView2.Create(page, "ListView2", {8, 8, 589, 236}, options);
  ListView2.AddColumn("Name", 130);
  ListView2.AddColumn("Path", 280);
  ListView2.AddColumn("Status", 60);
  ListView2.AddColumn("StartupType", 70);
  xpButton8.Create(page, "xpButton8", "Back", {505, 250, 92, 25});
  xpButton9.Create(page, "xpButton9", "Stop Service", {106, 250, 92, 25});
  xpButton10.Create(page, "xpButton10", "Start Service", {8, 250, 92, 25});
  xpButton11.Create(page, "xpButton11", "Restart Service", {204, 250, 100, 25});
  xpButton12.Create(page, "xpButton12", "Refresh", {310, 250, 92, 25});
  xpButton13.Create(page, "xpButton13", "Details", {408, 250, 92, 25});
  Wire(xpButton8, &TForm1::BackClick, kHintBack);
  Wire(xpButton9, &TForm1::xpButton9Click, kHintStopService);
  Wire(xpButton10, &TForm1::xpButton10Click, kHintStartService);
  Wire(xpButton11, &TForm1::xpButton11Click, kHintRestartService);
  Wire(xpButton12, &TForm1::xpButton12Click, kHintRefreshServices);
  Wire(xpButton13, &TForm1::DetailsClick, kHintDetails);
  for (ui::Button* b : {&xpButton8, &xpButton9, &xpButton10, &xpButton11, &xpButton12, &xpButton13})
    b->SetFont(serviceButtonFont_.handle());
}

void TForm1::CreateSystemMenu() {
  // The windows that no designed control opens; the hint mark keeps these items
  // out of the language files, whose line sequence is fixed.
  SystemMenu.Create(*this, ui::Menu::Type::System);
  SystemMenu.AddSeparator();
  const struct {
    const char* name;
    const char* caption;
    void (TForm1::*handler)();
  } items[] = {
      {"mnuLanguage", "Select language...", &TForm1::ShowLanguageWindow},
      {"mnuIgnoreList", "Ignore list...", &TForm1::ShowIgnoreListWindow},
      {"mnuScanOptions", "Scan with Options...", &TForm1::ShowScanOptionsWindow},
      {"mnuQuarantine", "Quarantine Manager...", &TForm1::ShowQuarantineManager},
      {"mnuProcessManager", "Runtime && Process Manager...", &TForm1::ShowProcessManager},
  };
  for (const auto& item : items) {
    ui::MenuItem& added = SystemMenu.Add(item.name, item.caption, [this, h = item.handler] { (this->*h)(); });
    added.hint = ui::kNoTranslationHint;
  }
}

void TForm1::CreateScanMenu() {
  // The same two actions as the buttons below the list, on a right click. Made
  // last and marked like the system menu's items, so the language files' fixed
  // line sequence stays as it is.
  ScanMenu.Create(*this, ui::Menu::Type::Popup);
  ui::MenuItem& mm1 = ScanMenu.Add("mm1", "Fix current threats", [this] { Button2Click(); });
  ui::MenuItem& mm2 = ScanMenu.Add("mm2", "Add to Quarantine", [this] { xpButton5Click(); });
  ScanMenu.Add("mm3", "Add to ignore list", [this] { AddRowToIgnoreList(shared_, List1.ItemIndex()); }).hint =
      ui::kNoTranslationHint;
  for (ui::MenuItem* item : {&mm1, &mm2}) {
    item->hint = ui::kNoTranslationHint;
    item->SetEnabled(Button2.Enabled());
  }
  // Both follow "Fix", as "Add to Quarantine" does.
  Button2.onEnabledChanged = [this, &mm1, &mm2](bool enabled) {
    xpButton5.SetEnabled(enabled);
    mm1.SetEnabled(enabled);
    mm2.SetEnabled(enabled);
  };
  List1.popupMenu = &ScanMenu;
}

void TForm1::FormCreate() {
  if (IsUnsupportedSystem(systemName_ ? systemName_() : std::string())) {
    interaction().Message(hwnd(), shared_.texts[kUnsupportedSystem], "Norvane Pro", MB_OK | MB_ICONERROR | ui::kOnTop);
    earlyExitCode_ = 1;
    return;
  }
  // A missing, unreadable or damaged database leaves this handler with its error,
  // which is shown; the stream stays empty and marked as not loaded.
  shared_.databaseLoaded = false;
  try {
    LoadDataFile(shared_.database, shared_.programFolder + "files.dat");
  } catch (const DamagedDataFileError& e) {
    throw DataFileError(shared_.texts[kDatabaseDamaged] + "\r\r" + e.what());
  }
  // An empty file holds no database either.
  shared_.databaseLoaded = shared_.database.size() > 0;
  RefreshDatabaseDate();
}

void TForm1::RefreshDatabaseDate() {
  const std::string line = shared_.texts[kLastUpdate] + ReadDbHeader(shared_.database, shared_.texts);
  sb1.SetPanelText(2, line);
  Label2.SetCaption(line);
}

void TForm1::RefreshWelcome() {
  RefreshDatabaseDate();
  GroupBox1.SetCaption(shared_.texts[kWelcome]);
}

void TForm1::FormShow() {
  shared_.scan.abortRequested = true;   // no scan counts as running
  RefreshWelcome();
  if (automaticUpdateArmed_) Timer3.SetEnabled(true);
}

void TForm1::FormResize() { RefreshWelcome(); }

void TForm1::FormClose() {
  // The program ends: a scan, fix or quarantine copy still running stops at
  // its next step instead of going on behind a hidden window.
  shared_.scan.abortRequested = true;
}

void TForm1::FormActivate() {
  // The page control takes the focus when the window is first activated.
  if (entered_) return;
  entered_ = true;
  Note1Enter();
}

void TForm1::Note1Enter() {
  try {
    actions_->RefreshTasks();
  } catch (...) {
  }
  try {
    actions_->RefreshStartup();
  } catch (...) {
  }
}

void TForm1::Button4Click() {
  Note1.SetPageIndex(kScanPage);
  Button1Click();
}

void TForm1::Button1Click() { actions_->QuickScan(); }

void TForm1::Button7Click() {
  actions_->StartUpdateCheck();
  switch (actions_->UpdateOutcome()) {
    case UpdateCheckOutcome::UpToDate:
      interaction().Message(hwnd(), shared_.texts[kAlreadyUpgraded], shared_.texts[kInformation],
                            MB_OK | MB_ICONINFORMATION | ui::kOnTop);
      break;
    case UpdateCheckOutcome::ListNotValid:
      interaction().Message(hwnd(), kConnectionErrorText, "Connection error", MB_OK | MB_ICONERROR | ui::kOnTop);
      break;
    case UpdateCheckOutcome::None:
    case UpdateCheckOutcome::UpdateOffered:   // the Upgrading window offers it on its own
      break;
  }
}

void TForm1::Button8Click() {
  actions_->RefreshTasks();
  Note1.SetPageIndex(kTaskPage);
}

void TForm1::xpButton15Click() {
  actions_->RefreshServices();
  Note1.SetPageIndex(kServicePage);
}

void TForm1::Button9Click() { Note1.SetPageIndex(kStartupPage); }
void TForm1::Button10Click() {
  // While a report log is built the button reads "Abort log", and aborts it.
  if (windows_ && shared_.reportLog.InProgress()) {
    windows_->form12.xpButton1Click();
    return;
  }
  ShowWindowOf(windows_ ? &windows_->formR : nullptr);
}
void TForm1::Button18Click() { Note1.SetPageIndex(kAboutPage); }

void TForm1::OpenReportPage(const char* path) {
  // A page the shell cannot open fails silently.
  interaction().OpenUrl(hwnd(), JoinUrl(shared_.settings.makerSite, path));
}

void TForm1::xpButton3Click() { OpenReportPage("/reportbug.php"); }
void TForm1::xpButton4Click() { OpenReportPage("/reportvirus.php"); }
void TForm1::xpButton6Click() { ShowQuarantineManager(); }
void TForm1::Button17Click() { Close(); }
void TForm1::Button3Click() { shared_.scan.abortRequested = true; }
void TForm1::Button2Click() { actions_->Fix(); }
void TForm1::xpButton5Click() { actions_->AddToQuarantine(); }
void TForm1::BackClick() { Note1.SetPageIndex(kWelcomePage); }
void TForm1::Button11Click() { actions_->EndTasks(); }
void TForm1::Button12Click() { actions_->RefreshTasks(); }
void TForm1::Button14Click() { actions_->DeleteStartupValues(); }
void TForm1::Button15Click() { actions_->RefreshStartup(); }
void TForm1::DetailsClick() { ShowProcessManager(); }
void TForm1::xpButton12Click() { actions_->RefreshServices(); }
void TForm1::xpButton11Click() { actions_->RestartSelectedService(); }
void TForm1::xpButton9Click() { actions_->StopSelectedService(); }
void TForm1::xpButton10Click() { actions_->StartSelectedService(); }

void TForm1::Timer1Timer() {
  if (fixClock) fixSeconds = fixClock->Seconds();
}

void TForm1::Timer3Timer() {
  Timer3.SetEnabled(false);   // one check per showing
  actions_->StartUpdateCheck();
  if (actions_->UpdateOutcome() == UpdateCheckOutcome::UpdateOffered && windows_) windows_->form2.ArmTimer();
}

void TForm1::ShowWindowOf(ui::Form* form) {
  if (form) form->Show();
}

void TForm1::ShowLanguageWindow() {
  ShowStatus(shared_.texts[kSelectLanguage]);
  ShowWindowOf(windows_ ? &windows_->formL : nullptr);
}

void TForm1::AddScanLogLine(const std::string& line) {
  Memo2.AddLine(line);
  shared_.scanLog.push_back(line);
}

void TForm1::ShowIgnoreListWindow() { ShowWindowOf(windows_ ? &windows_->formIG : nullptr); }
void TForm1::ShowScanOptionsWindow() { ShowWindowOf(windows_ ? &windows_->optscan : nullptr); }

void TForm1::ScanWithOptions(const ScanFolderRowSet& ticked) {
  // The options window stays usable while this window is busy; its button
  // must not start a second scan inside the running one.
  if (!Button1.Enabled() || !Button4.Enabled()) return;
  Note1.SetPageIndex(kScanPage);
  Show();
  actions_->QuickScanOnly(ticked);
}
void TForm1::ShowQuarantineManager() { ShowWindowOf(windows_ ? &windows_->form9 : nullptr); }
void TForm1::ShowProcessManager() { ShowWindowOf(windows_ ? &windows_->frmMain : nullptr); }

}  // namespace norvane
