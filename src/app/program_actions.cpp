#include "app/program_actions.h"

#include "app/main_window.h"
#include "app/send_log.h"
#include "base/message_slots.h"

namespace norvane {

ProgramActions::ProgramActions(TForm1& form, TfrmMain& processManager, TForm4& upgrading, SharedObjects& shared)
    : scan_(form, shared),
      fix_(form, shared),
      fullScan_(form, shared),
      quarantine_(form, shared, fix_),
      tasks_(form, form.Label3, form.List2, form.cbx1, shared.texts),
      services_(form, form.ListView2, shared.systemTools, shared.texts),
      startup_(form, form.List3, shared.systemTools, shared.texts, shared.programFolder),
      update_(form, upgrading, shared),
      autostartSources_(shared.systemTools, shared.texts),
      reportSteps_(shared, scan_, [this] { RefreshTasks(); }, [this] { RefreshStartup(); },
                   [this] { RefreshServices(); }) {
  scan_.laterInventorySources = autostartSources_.All();
  // The scan refreshes the service page first, through whatever fills it.
  scan_.refreshServices = [this] { RefreshServices(); };
  // The scan and the fix offer the log upload while the update list allows it.
  scan_.uploadLog = [&form, &shared] { SendLog(form, shared); };
  fix_.uploadLog = scan_.uploadLog;
  // What the Runtime & Process Manager shows follows every change to the
  // places it lists.
  fix_.afterFix = [&processManager] { processManager.ReloadLists(); };
  startup_.afterDelete = [&processManager] { processManager.ReloadLists(); };
  // Deletes of startup values leave what the registry ignore list names, and
  // say so in the scan log.
  startup_.ignoredValues = &shared.ignoreLists.RegIgnoreEntries();
  startup_.logLine = [&form](const std::string& line) { form.AddScanLogLine(line); };
  // While a report log is built, the task and startup pages write their
  // sections into it as they refresh.
  tasks_.onRefreshed = [&form, &shared](const std::vector<std::string>& paths) {
    shared.reportLog.WriteProcessSection(shared.texts[message_slots::kRunningProcesses], paths,
                                         [&form](const std::string& path) { form.ShowStatus(path); });
  };
  startup_.writeLog = [&shared](const std::string& line) {
    if (shared.reportLog.InProgress()) shared.reportLog.Line(line);
  };
}

}  // namespace norvane
