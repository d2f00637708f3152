#include "app/program_actions.h"

#include "app/main_window.h"

namespace norvane {

ProgramActions::ProgramActions(TForm1& form, TfrmMain& processManager, TForm4& upgrading, SharedObjects& shared)
    : scan_(form, shared),
      fix_(form, shared),
      quarantine_(form, shared, fix_),
      tasks_(form, form.Label3, form.List2, form.cbx1, shared.texts),
      services_(form, form.ListView2, shared.systemTools, shared.texts),
      startup_(form, form.List3, shared.systemTools, shared.texts, shared.programFolder),
      update_(form, upgrading, shared),
      autostartSources_(shared.systemTools, shared.texts) {
  scan_.laterInventorySources = autostartSources_.All();
  // The scan refreshes the service page first, through whatever fills it.
  scan_.refreshServices = [this] { RefreshServices(); };
  // What the Runtime & Process Manager shows follows every change to the
  // places it lists.
  fix_.afterFix = [&processManager] { processManager.ReloadLists(); };
  startup_.afterDelete = [&processManager] { processManager.ReloadLists(); };
}

}  // namespace norvane
