// The Runtime & Process Manager: startup programs, services, keyboard filters and
// ini lines, on three pages. It displays the lists of the system-tool list
// provider, which owns them. Message 1033 sent to it ends the program: an entry
// for other programs.
#pragma once

#include <functional>
#include <optional>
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
#include "ui/ui_handles.h"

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

  // The program's texts; the built-in English ones until set.
  void SetMessageTexts(const MessageTexts& texts) { texts_ = &texts; }

  // Reads every list from the machine again through the provider, each on its
  // own (a list that cannot be read shows its error and the others are still
  // filled). Runs each time the window is shown; call it after anything that
  // changes the places these lists show: the fix, "Delete values", the Report
  // Manager's actions. Every view of the lists redisplays what was read.
  void ReloadLists();

  // Page 0: reads both startup lists again.
  void LoadStartupPrograms();
  // Moves or removes the value of the row's entry (see the provider). A value
  // that is no longer where the row says takes its row with it, and the status
  // bar says why. False when the row went.
  bool ChangeReg(int row, bool remove);
  // Page 2.
  void ScanKeyboardFilterDriver();
  void DelKBf();
  void ScanSystemINI(const std::string& file);
  // Page 1: reads the services again.
  void LoadServices();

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
  void FormShow() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateStartupPage(ui::Panel& page);
  void CreateServicePage(ui::Panel& page);
  void CreateDriverPage(ui::Panel& page);
  void CreateMenus();
  // Runs one load; an error is shown and the other loads go on.
  void LoadOnItsOwn(const std::function<void()>& load);
  // Reads one list through the provider; an error is shown.
  void ReloadList(SystemToolList list);
  void ReportListError(SystemToolList list, const std::string& error);
  // Redisplays the view of a list after the provider changed it.
  void ListChanged(SystemToolList list, ListChange change, std::size_t row);
  void ShowStartupRegistry();
  void ShowStartupRegistryRow(std::size_t index);
  void ShowStartupFolders();
  void ShowKeyboardFilters();
  void ShowServices();
  void ShowServiceRow(std::size_t index);
  // The provider's index of a row of the startup, filter or ini lists: they
  // show the provider's entries in its order, row i for entry i, or one
  // placeholder row when there are none.
  static std::optional<std::size_t> EntryIndexOfRow(const ui::ListView& list, int row, std::size_t entries);
  // The provider's index of the service a row of ListView2 shows, which sorts
  // its rows: each row's data holds its index.
  std::optional<std::size_t> ServiceIndexOfRow(int row) const;
  void AddGlyphs();
  // Icons read for earlier rows go before a refill, so the list does not grow.
  void ReleaseProgramIcons();
  int ProgramIcon(const std::string& path);
  void ShowIniLines(SystemToolList list);
  void IniCheckChanged(SystemToolList list, int row);
  // Start, stop (or restart) and start type of the selected service through
  // the provider, with the list disabled and its column blank meanwhile.
  void RunSelectedService(int column, const std::function<void(std::size_t index)>& action);
  void ShowProperties(const std::string& path);
  void SetServiceButtons(bool start, bool stop, bool restart, bool startupMode);

  SystemToolListProvider& provider_;
  ListSubscription subscription_;
  const MessageTexts* texts_ = nullptr;
  ui::UniqueFont boldFont_;
  ui::UniqueFont noteFont_;
  bool filling_ = false;
  // Set while this window's own ini check-box change runs: the list view is
  // still notifying about it, so its refill is posted.
  bool iniChangeRunning_ = false;
};

}  // namespace norvane
