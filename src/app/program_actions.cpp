#include "app/program_actions.h"

#include "app/main_window.h"

namespace norvane {

ProgramActions::ProgramActions(TForm1& form, TfrmMain& processManager, SharedObjects& shared)
    : scan_(form, shared),
      fix_(form, shared),
      quarantine_(form, shared, fix_),
      tasks_(form, form.Label3, form.List2, form.cbx1, shared.texts),
      services_(form, form.ListView2, processManager, shared.texts),
      startup_(form, form.List3, shared.startupBaseline, shared.texts, shared.programFolder),
      regRunSource_(shared.startupBaseline),
      startupSource_(processManager.Lists(), SystemToolTexts::StartupFolderCommands, shared.texts[180]),
      serviceSource_(processManager.Lists(), SystemToolTexts::ServicePaths, shared.texts[181]),
      systemIniSource_(processManager.Lists(), SystemToolTexts::SystemIniLines, kInventorySystemIniKind),
      clsidSource_(shared.extendedStartupFiles) {
  scan_.laterInventorySources = {&regRunSource_, &startupSource_, &serviceSource_, &systemIniSource_, &clsidSource_};
  // The scan refreshes the service page first, through whatever fills it.
  scan_.refreshServices = [this] { RefreshServices(); };
}

}  // namespace norvane
