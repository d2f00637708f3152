// The main window's startup page: every string value of the startup registry
// baseline's keys, and deleting the ticked ones. Holds the page's list, not
// the window; the listed values are the system-tool list provider's startup
// baseline, which the file inventory reads too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "ignore/ignore_lists.h"
#include "systools/startup_baseline_file.h"
#include "systools/system_tool_list_provider.h"
#include "ui/form.h"
#include "ui/list_view.h"

namespace norvane {

class StartupPage {
 public:
  // programFolder ends with a backslash; "RegBase.rgk" is read from there at
  // each refresh.
  StartupPage(ui::Form& owner, ui::ListView& list, SystemToolListProvider& provider, const MessageTexts& texts,
              const std::string& programFolder)
      : owner_(owner), list_(list), provider_(provider), texts_(texts), programFolder_(programFolder) {}

  // "Refresh": reads the baseline list again and refills the list from it.
  void Refresh();
  // "Delete values": asks, deletes the values of the ticked rows, then refreshes.
  void DeleteValues();

  // Set only while a report log is being built: a refresh writes its section
  // ("Startup files:", then two lines per value) through it.
  std::function<void(const std::string& line)> writeLog;
  // Runs after "Delete values" has refreshed the page: other lists of the
  // same places are stale.
  std::function<void()> afterDelete;
  // Values the registry ignore list names stay when ticked, and logLine hears
  // of each one left in place.
  const std::vector<TRegIgnoreList>* ignoredValues = nullptr;
  std::function<void(const std::string& line)> logLine;

  std::string BaselineFile() const;

 private:
  // The provider's index of the first listed value with this name and data.
  std::optional<std::size_t> FindListed(const std::string& name, const std::string& data) const;

  ui::Form& owner_;
  ui::ListView& list_;
  SystemToolListProvider& provider_;
  const MessageTexts& texts_;
  const std::string& programFolder_;
};

// The two report-log lines of one listed value: root name \ key path \ value
// name, then the data in square brackets.
std::vector<std::string> StartupValueLogLines(const StartupF& value);
// The report log's startup-baseline section: "Startup files:", then the two
// lines of each listed value.
std::vector<std::string> StartupBaselineLogLines(const std::vector<StartupF>& values);

}  // namespace norvane
