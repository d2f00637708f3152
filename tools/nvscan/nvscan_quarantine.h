// nvscan's quarantine commands, for a technician without the window: they work
// on the quarantine beside nvscan.exe, keyed by the password of its norvane.ini,
// and scan nothing.
#pragma once

#include <cstdio>
#include <string>

#include "nvscan_arguments.h"

namespace norvane {

// --list-quarantine: one line per entry in index order (number, date, threat
// name, original path, MD5). Exit code 0, also for an empty quarantine; 2 when
// "Quarantine.info" cannot be read.
int ListQuarantine(const std::string& programFolder, NvscanFormat format, std::FILE* out, std::FILE* err);

// --restore N: entry N (1-based, in the order of the list) back to its own
// folder with the store's checks. Exit code 0 when the file is back, 2 with the
// reason when not.
int RestoreQuarantineEntry(const std::string& programFolder, int number, std::FILE* out, std::FILE* err);

}  // namespace norvane
