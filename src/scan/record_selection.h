// Which database records a scan limited to some folder rows (Scan with
// Options, nvscan --only) checks.
#pragma once

#include "database/threat_record.h"
#include "locations/scan_folder_rows.h"

namespace norvane {

// A record takes part when every row its placeholders name is ticked. A record
// that names none (MD5-only, a bare name matched against the file inventory,
// a full path, or a record under a section marker) always takes part: the
// Windows, system and Program Files folders of the markers have no row.
// Folders are not compared: "%%root%%" would contain every other row.
bool RecordTakesPart(const ThreatRecord& record, const ScanFolderRowSet& ticked);

}  // namespace norvane
