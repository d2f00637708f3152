// The Report Manager: every program file the machine runs or loads at start,
// one row each, with the size of the file; the user ticks or selects rows and
// ends processes, stops services, deletes files (a stubborn one for four
// seconds) and removes startup values. The rows are kept in a vector the
// window owns: the list shows them, and every action takes its path from the
// vector, never from the list's texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ignore/ignore_lists.h"
#include "reports/report_menu.h"
#include "reports/report_rows.h"
#include "reports/stubborn_delete.h"
#include "systools/system_tool_list_provider.h"
#include "ui/font.h"
#include "ui/form.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/status_bar.h"
#include "ui/timer.h"

namespace norvane {

// What the window reads and acts through, owned by others.
struct ReportManagerLinks {
  // The system-tool lists (Startup folders, services, "System.ini" lines) as
  // their provider last read them.
  std::function<const SystemToolLists&()> lists;
  // The folder of "RegBase.rgk", with a trailing backslash.
  std::function<std::string()> programFolder;
  // Stops the first service whose image path starts with the text.
  std::function<bool(const std::string& pathPrefix)> stopServiceByPath;
  // After an action changed the machine: the Runtime & Process Manager reads
  // its places again.
  std::function<void()> afterChange;
  // "Save full report log": shows the Log Optimizer.
  std::function<void()> showLogOptimizer;
  // The owner of the program-wide extended startup file list, which each
  // refresh collects again.
  SystemToolListProvider* systemTools = nullptr;
  // "Delete values" and the deletes that remove a file's startup values leave
  // the values this list names in place, and logLine hears of each.
  const std::vector<TRegIgnoreList>* ignoredValues = nullptr;
  std::function<void(const std::string& line)> logLine;
};

class TFormR : public ui::Form {
 public:
  using ui::Form::Form;
  static ui::FormOptions Options();

  void SetLinks(ReportManagerLinks links) { links_ = std::move(links); }

  const std::vector<ReportRow>& Rows() const { return rows_; }
  const std::string& CurrentPath() const { return currentPath_; }
  // The seconds of the running stubborn delete, as Timer1 last showed them.
  double WaitSeconds() const { return waitSeconds_; }
  ui::Menu* ListMenu() const { return List1.popupMenu; }
  ui::Menu& MenuOf(ReportMenu menu);

  // Refills the list.
  void DisplayFullLogFile();

  // Handlers, named as designed.
  void xpButton1Click();   // "Refresh"
  void xpButton2Click();   // "Delete selected", and Pop1's "Delete files"
  void xpButton3Click();   // "Save full report log"
  void List1SelectItem(int row);
  void List1Click();
  void Terminateprocess1Click();
  void Deleteprocess1Click();
  void MenuItem1Click();   // "Delete values"
  void MenuItem2Click();   // Pop3's "Delete files"
  void MenuItem4Click();   // "Terminate service"
  void MenuItem5Click();   // "Delete file"
  void DeleteOnRebootClick();
  void Timer1Timer();

 private:
  // Before the controls: it must outlive the list that uses it.
  ui::Font boldFont_{"Verdana", -11, EASTEUROPE_CHARSET, FW_BOLD};

 public:
  ui::Panel Panel1;
  ui::Button xpButton3, xpButton2, xpButton1;
  ui::ListView List1;
  ui::StatusBar sb1;
  ui::Timer Timer1;
  ui::Menu Pop1, Pop2, Pop3, Pop4;

 protected:
  void CreateControls() override;
  void FormShow() override;
  void FormResize() override;

 private:
  void CreateMenus();
  bool OnListNotify(NMHDR* header, LRESULT& result);
  void ShowRows();
  void RemoveRow(int row);
  int FirstTickedRow() const;
  // The stubborn delete of each ticked row's file, top to bottom; a row
  // whose file went leaves the list, a file that stays gets one message.
  // removeValues: the file's autostart values go after the first try.
  void DeleteTickedFiles(bool removeValues);
  // The ticked rows' files, or else the selected row's, after the question.
  void DeleteTickedOrSelectedFiles(const std::string& question);
  // The stubborn delete of one file; true when it is gone.
  bool DeleteStubbornly(const std::string& path, bool removeValues);
  bool Ask(const std::string& question);
  void ShowError(const std::string& text);
  // Runs an action that may change the machine: one at a time, its error
  // worded as "Error.", and the Runtime & Process Manager reloaded after.
  void RunAction(const std::function<void()>& action, bool errorBox = true);
  std::string BaselineFile() const;
  // Removes the startup values that name the file, but those the registry
  // ignore list names, which are logged.
  void RemoveValuesFor(const std::string& path);

  ReportManagerLinks links_;
  std::vector<ReportRow> rows_;
  std::string currentPath_;
  double waitSeconds_ = 0;
  bool busy_ = false;
  StubbornDelete* stubborn_ = nullptr;   // the one running, for Timer1
};

}  // namespace norvane
