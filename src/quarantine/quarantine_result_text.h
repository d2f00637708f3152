// Why a quarantine operation ended as it did, in words for the status bar of
// the Quarantine Manager and for nvscan. Not texts of the language table: they
// explain a fault to whoever has to mend it.
#pragma once

#include <string>

#include "quarantine/quarantine_store.h"

namespace norvane {

// Empty for a plain restore; otherwise the reason, to be followed by ": " and
// the file's path.
std::string RestoreResultText(RestoreResult result);

// Empty for an add that kept the file or found it kept already.
std::string AddResultText(AddResult result);

}  // namespace norvane
