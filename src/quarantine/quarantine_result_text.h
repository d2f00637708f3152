// Why a quarantine operation ended as it did, in words for the status bar of
// the Quarantine Manager and for nvscan. Not texts of the language table: they
// explain a fault to whoever has to mend it.
#pragma once

#include <string>

#include <vector>

#include "quarantine/add_result.h"
#include "quarantine/restore_result.h"

namespace norvane {

// Empty for a plain restore; otherwise the reason, to be followed by ": " and
// the file's path.
std::string RestoreResultText(RestoreResult result);

// Empty for an add that kept the file or found it kept already.
std::string AddResultText(AddResult result);

// Several such lines in one status text.
std::string JoinedBy(const std::vector<std::string>& parts, const char* separator);

}  // namespace norvane
