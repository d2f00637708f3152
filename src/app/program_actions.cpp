#include "app/program_actions.h"

namespace norvane {

ProgramActions::ProgramActions(TForm1& form, SharedObjects& shared) : scan_(form, shared) {
  // The scan refreshes the service page first, through whatever fills it.
  scan_.refreshServices = [this] { RefreshServices(); };
}

}  // namespace norvane
