// The main window: six pages switched by buttons, the navigation column, the
// status bar with hints, database date and program name. Creating it refuses
// unsupported systems and loads "files.dat".
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/main_window_actions.h"
#include "app/shared_objects.h"
#include "remedy/retry_clock.h"
#include "ui/font.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/page_control.h"
#include "ui/status_bar.h"
#include "ui/timer.h"

namespace norvane {

struct ProgramWindows;

class TForm1 : public ui::Form {
 public:
  // systemName answers the display name of the running Windows version.
  TForm1(ui::Interaction& interaction, SharedObjects& shared, std::function<std::string()> systemName);
  static ui::FormOptions Options();

  // The page indices of Note1.
  enum Page { kWelcomePage = 0, kScanPage, kTaskPage, kStartupPage, kAboutPage, kServicePage };

  void SetActions(MainWindowActions& actions) { actions_ = &actions; }
  // The other windows, once they exist (the main window is created first).
  void SetWindows(ProgramWindows& windows) { windows_ = &windows; }
  // Set by the creation handler on an unsupported system: the program ends with it.
  std::optional<int> EarlyExitCode() const { return earlyExitCode_; }

  // The Upgrading window's creation arms it; the next showing starts Timer3.
  void ArmAutomaticUpdateCheck() { automaticUpdateArmed_ = true; }
  // "Last Update: " and the database header, into status panel 2 and Label2.
  void RefreshDatabaseDate();
  // Writes a hint or progress text into status panel 0.
  void ShowStatus(const std::string& text) { sb1.SetPanelText(0, text); }
  // A line of the scan log: shown in the log memo and kept for the log upload.
  void AddScanLogLine(const std::string& line);

  // Handlers, named as designed.
  void Button4Click();
  void Button1Click();
  void Button7Click();
  void Button8Click();
  void xpButton15Click();
  void Button9Click();
  void Button10Click();
  void Button18Click();
  void xpButton3Click();
  void xpButton4Click();
  void xpButton6Click();
  void Button17Click();
  void Button3Click();
  void Button2Click();
  void xpButton5Click();
  void BackClick();
  void Button11Click();
  void Button12Click();
  void Button14Click();
  void Button15Click();
  void DetailsClick();
  void xpButton12Click();
  void xpButton11Click();
  void xpButton9Click();
  void xpButton10Click();
  void Note1Enter();
  void Timer1Timer();
  void Timer3Timer();
  // The operations no control of the designed layout reaches (offered on the system menu).
  void ShowLanguageWindow();
  void ShowIgnoreListWindow();
  void ShowScanOptionsWindow();
  // "Scan with options" of that window: the quick scan, question included, of
  // the records whose folder rows are ticked; nothing while a scan, fix or
  // report log runs.
  void ScanWithOptions(const ScanFolderRowSet& ticked);
  void ShowQuarantineManager();
  void ShowProcessManager();

  // The seconds a fix has spent on its current file, as Timer1 last showed
  // them from the fix's own clock (set while one file is cleaned).
  double fixSeconds = 0;
  const RetryClock* fixClock = nullptr;

 private:
  // Before the controls: it must outlive the buttons that use it.
  ui::Font serviceButtonFont_{"MS Sans Serif", -11};

 public:
  ui::PageControl Note1;
  // Page 0 "Default".
  ui::Picture Image1;
  ui::GroupBox GroupBox1;
  ui::Label Label2;
  ui::Memo Memo1;
  ui::Button Button17, Button18, Button4, Button7, Button8, Button9, Button10, xpButton3, xpButton4, xpButton6,
      xpButton15;
  // Page 1 "1": scan.
  ui::Label Label1;
  ui::CheckListBox List1;
  ui::Memo Memo2;
  ui::Button Button1, Button2, Button3, Button6, xpButton5;
  // Page 2 "2": tasks.
  ui::Label Label3;
  ui::ListView List2;
  ui::Button Button11, Button12, Button13;
  ui::CheckBox cbx1;
  // Page 3 "0": startup values.
  ui::Label Label4;
  ui::ListView List3;
  ui::Button Button14, Button15, Button16, xpButton14;
  // Page 4 "About": the program's icon, its title and its picture.
  ui::Picture Image2;
  ui::Picture Image3;
  ui::Label Label6;
  ui::Button Button19;
  // Page 5 "Service Manager".
  ui::ListView ListView2;
  ui::Button xpButton8, xpButton9, xpButton10, xpButton11, xpButton12, xpButton13;

  ui::StatusBar sb1;
  ui::Timer Timer1;
  ui::Timer Timer3;
  ui::Menu SystemMenu;
  // The results list's pop-up menu: "Fix current threats", "Add to Quarantine" and
  // "Add to ignore list".
  ui::Menu ScanMenu;

 protected:
  void CreateControls() override;
  void FormCreate() override;
  void FormShow() override;
  void FormResize() override;
  void FormActivate() override;
  void FormClose() override;

 private:
  void CreateWelcomePage(ui::Panel& page);
  void CreateScanPage(ui::Panel& page);
  void CreateTaskPage(ui::Panel& page);
  void CreateStartupPage(ui::Panel& page);
  void CreateAboutPage(ui::Panel& page);
  void CreateServicePage(ui::Panel& page);
  void CreateSystemMenu();
  void CreateScanMenu();
  // Wires a button: its click handler and the message-text slot of its hint.
  void Wire(ui::Button& button, void (TForm1::*handler)(), int hintSlot);
  void RefreshWelcome();
  void OpenReportPage(const char* path);
  void ShowWindowOf(ui::Form* form);

  SharedObjects& shared_;
  std::function<std::string()> systemName_;
  MainWindowActions defaultActions_;
  MainWindowActions* actions_ = &defaultActions_;
  ProgramWindows* windows_ = nullptr;
  std::optional<int> earlyExitCode_;
  bool automaticUpdateArmed_ = false;
  bool entered_ = false;
};

// The text of the information memo on the welcome page.
const char* MainWindowInformationText();

}  // namespace norvane
