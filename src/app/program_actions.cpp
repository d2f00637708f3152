#include "app/program_actions.h"

#include "app/main_window.h"

namespace norvane {

ProgramActions::ProgramActions(TForm1& form, TfrmMain& processManager, SharedObjects& shared)
    : scan_(form, shared),
      tasks_(form, form.Label3, form.List2, form.cbx1, shared.texts),
      services_(form, form.ListView2, processManager, shared.texts) {
  // The scan refreshes the service page first, through whatever fills it.
  scan_.refreshServices = [this] { RefreshServices(); };
}

}  // namespace norvane
