/*
 * Unites the rows named in a record's two written parts and rejects it if any is unticked.
 */
#include "scan/record_selection.h"

namespace norvane {

bool RecordTakesPart(const ThreatRecord& record, const ScanFolderRowSet& ticked) {
  const ScanFolderRowSet named =
      ScanFolderRowsNamedIn(record.writtenFolder) | ScanFolderRowsNamedIn(record.writtenFilePart);
  return (named & ~ticked).none();
}

}  // namespace norvane
