// The Runtime & Process Manager: startup programs, services, keyboard filters and
// ini lines, on three pages. It displays the lists of the system-tool list
// provider, which owns them. Message 1033 sent to it ends the program: an entry
// for other programs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "systools/system_tool_list_provider.h"
#include "ui/form.h"
#include "ui/image_list.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/page_control.h"
#include "ui/status_bar.h"

namespace norvane {

class TfrmMain : public ui::Form {
 public:
  TfrmMain(ui::Interaction& interaction, SystemToolListProvider& lists);
  ~TfrmMain() override;
  static ui::FormOptions Options();

  // The message other programs send to end this one (the first user message + 9).
  static constexpr UINT kEndProgramMessage = WM_USER + 9;
  // Glyphs of ImageList1; program icons read at run time follow them.
  enum Glyph { kDefaultIcon, kDetailsGlyph, kRemoveGlyph, kServiceGlyph, kManualGlyph, kAutomaticGlyph,
               kOtherVendorGlyph, kGlyphCount };

  const SystemToolLists& Lists() const { return provider_.Lists(); }

  // The main window's service list, which every fill of this window's list
  // copies its rows into. Set before the window is created.
  void SetOtherServiceList(ui::ListView* list) { otherServiceList_ = list; }
  // The program's texts; the built-in English ones until set.
  void SetMessageTexts(const MessageTexts& texts) { texts_ = &texts; }

  // Reads every list from the machine again, each on its own (a list that
  // cannot be read shows its error and the others are still filled). Runs
  // each time the window is shown; call it after anything that changes the
  // places these lists show: the fix, "Delete values", the Report Manager's
  // actions.
  void ReloadLists();

  // Page 0.
  void LoadStartupPrograms();
  // Moves or removes the row's value (see ChangeStartupEntry). A value that is
  // no longer where the row says takes its row with it, and the status bar
  // says why. False when the row went.
  bool ChangeReg(int row, bool remove);
  // Page 2.
  void ScanKeyboardFilterDriver();
  void DelKBf();
  void ScanSystemINI(const std::string& file);
  void ChangeLine(const std::string& file, const std::string& oldLine, const std::string& newLine);
  // Page 1: the service list as at creation (filled here, copied to the other list).
  void LoadServices();
  // Every list but the services, each on its own, as the main window's
  // service refresh reloads them.
  void ReloadStartupAndDriverLists();
  // Shows a listing made elsewhere (the main window's refresh).
  void ShowServices(const std::vector<ServiceRow>& rows);
  void ShowServiceListMessage(const std::string& text);
  // Stops the service of the first row whose path starts with pathPrefix (letter
  // case ignored) and that stops; that row then says "Stopped".
  bool StopServiceByPath(const std::string& pathPrefix);

  // Handlers, named as designed. Check boxes change by mouse only (keys are
  // discarded), so a check-state change is a click: the list view swallows the
  // button-up while it tracks a drag, so the change itself is the event.
  void ListView1MouseUp(int row);
  void ListView4MouseUp(int row);
  void ListView5MouseUp(int row);
  void PopupMenu1Popup();
  void mnuInfClick();
  void mnuDelClick();
  void cmdServiceStartClick();
  void cmdServiceStopClick();
  void cmdServiceRestartClick();
  void cmdServiceChangeStartupModeClick();
  void mnuServiceStartupTypeClick(DWORD startType);
  void ListView2DblClick();
  void ListView2SelectItem();
  void ChangeCmdStatus(bool flag, int row);

  ui::PageControl PageControl;
  ui::Label Label1;
  // Page 0 "&Startup Programs".
  ui::Label Label2, Label3;
  ui::ListView ListView1, ListView1_2;
  // Page 1 "Services &Manager".
  ui::ListView ListView2;
  ui::Label Label4, Label5;
  ui::Picture Image1;
  ui::Button cmdServiceRestart, cmdServiceStop, cmdServiceStart, cmdServiceChangeStartupMode;
  // Page 2 "&Keyboard Filter Drivers / Win.ini && System.ini (Special key)".
  ui::Label Label6, Label7, Label8, Label9, Label10;
  ui::ListView ListView3, ListView4, ListView5;
  ui::Menu PopupMenu1;
  ui::MenuItem* mnuInf = nullptr;
  ui::MenuItem* mnuDel = nullptr;
  ui::Menu PopupMenu2;
  ui::MenuItem* mnuAutomatic = nullptr;
  ui::MenuItem* mnuManual = nullptr;
  ui::MenuItem* mnuDisabled = nullptr;
  ui::ImageList ImageList1{16, 16};
  // Why a row went away.
  ui::StatusBar StatusBar1;

 protected:
  void CreateControls() override;
  void FormCreate() override;
  void FormShow() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateStartupPage(ui::Panel& page);
  void CreateServicePage(ui::Panel& page);
  void CreateDriverPage(ui::Panel& page);
  void CreateMenus();
  // Runs one load; an error is shown and the other loads go on.
  void LoadOnItsOwn(const std::function<void()>& load);
  void ShowStartupRegistry();
  void ShowStartupFolders();
  void RemoveRegistryRow(int row);
  void AddGlyphs();
  // Icons read for earlier rows go before a refill, so the list does not grow.
  void ReleaseProgramIcons();
  int ProgramIcon(const std::string& path);
  void ShowIniLines(ui::ListView& list, const std::vector<IniStartupLine>& lines);
  void IniCheckChanged(ui::ListView& list, const std::string& file, int row);
  void RunSelectedService(bool start);
  void ShowProperties(const std::string& path);
  void SetServiceButtons(bool start, bool stop, bool restart, bool startupMode);

  SystemToolListProvider& provider_;
  ui::ListView* otherServiceList_ = nullptr;
  const MessageTexts* texts_ = nullptr;
  HFONT boldFont_ = nullptr;
  HFONT noteFont_ = nullptr;
  bool filling_ = false;
};

}  // namespace norvane
