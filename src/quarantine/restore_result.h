// What restoring one file from the quarantine came to. Apart from the store, so
// that engines which only read the answer need none of its file work.
#pragma once

namespace norvane {

enum class RestoreResult {
  Restored,
  RestoredCopyKept,    // the file is back, but its stored copy could not be deleted and stays indexed
  IndexNotSaved,       // the file is back and its copy gone, but "Quarantine.info" still lists it
  NotInQuarantine,
  IndexUnreadable,
  StoredCopyMissing,
  StoredCopyUnreadable,
  CannotWriteTarget,   // destination folder or file cannot be written; the stored copy is untouched
  Md5Mismatch,         // decoded bytes differ from the recorded MD5: damaged, tampered with, or another password
};

// True when the file is back at its place, whatever happened to the quarantine afterwards.
inline bool FileWasRestored(RestoreResult result) {
  return result == RestoreResult::Restored || result == RestoreResult::RestoredCopyKept ||
         result == RestoreResult::IndexNotSaved;
}

}  // namespace norvane
