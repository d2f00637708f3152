// The quarantine: coded copies of files in the folder "Quarantine" of the
// program folder, indexed by "Quarantine.info" there. The store shows nothing;
// each operation answers with a result that the calling window words.
#pragma once

#include <string>

#include "quarantine/quarantine_files.h"
#include "quarantine/quarantine_index.h"

namespace norvane {

enum class AddResult {
  Added,
  AlreadyInQuarantine,
  IndexUnreadable,     // "Quarantine.info" exists but cannot be read: adding would drop its entries
  CannotCreateFolder,
  CannotCopy,          // the source cannot be read or the copy cannot be written; nothing is left behind
  IndexNotSaved,       // the index could not be written; the copy was taken back out
};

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
bool FileWasRestored(RestoreResult result);

class QuarantineStore {
 public:
  // programFolder ends with a backslash. password is the quarantine password
  // setting (kDefaultQuarantinePassword unless the user changed it).
  QuarantineStore(std::string programFolder, std::string password);

  const std::string& QuarantineFolder() const { return folder_; }
  const std::string& IndexPath() const { return indexPath_; }
  const QuarantineEntries& Entries() const { return entries_; }

  void SetPassword(std::string password) { password_ = std::move(password); }
  // Run before every block of a copy, so that a window stays responsive.
  void SetBetweenBlocks(quarantine_io::BetweenBlocks between) { between_ = std::move(between); }

  // Stores a coded copy of sourcePath and indexes it. A file whose name is
  // already taken in the folder gets a numbered name ("a.exe.1"). When md5 is
  // not empty the entry records the MD5 of the bytes actually stored, so a
  // file that changed since it was hashed can still be restored. The source
  // file stays where it is.
  AddResult AddToQuarantine(const std::string& sourcePath, const std::string& taskName, const std::string& md5);

  // Decodes the copy of originalPath into destinationFolder (ending with a
  // backslash, or empty) under the original file name, replacing a file there,
  // then deletes the copy and the entry and saves the index. The copy is
  // decoded into a temporary file beside the target, so whatever fails, the
  // stored copy stays as it was.
  RestoreResult RestoreFromQuarantine(const std::string& originalPath, const std::string& destinationFolder);

  // Deletes the copies and entries of originalPath. False when no entry has
  // that path, or when the first entry's copy exists and cannot be deleted.
  // The index file is not written; callers save it.
  bool RemoveFromQuarantine(const std::string& originalPath);

  bool IsInQuarantine(const std::string& path);

  // Deletes every indexed copy, empties the index and deletes the index file.
  // False when the index could not be read or something could not be deleted.
  bool ClearQuarantine();

  // The whole index from or to a file. A failed load leaves the index empty; a
  // save goes through a temporary file, so the old file stays whole on failure.
  bool LoadQuarantineIndex(const std::string& indexPath);
  bool SaveQuarantineIndex(const std::string& indexPath) const;

 private:
  // The first add, restore or remove of a run reads "Quarantine.info" first, so
  // that saving never drops entries of earlier runs.
  bool EnsureIndexLoaded();
  // The index is a file anyone with access to the program folder can edit: a
  // stored path is only read or deleted when it names a file in the
  // quarantine folder itself.
  bool IsOwnCopy(const std::string& storedPath) const;
  const TQFileList* FindEntry(const std::string& originalPath) const;
  std::string FreeStoredPath(const std::string& fileName) const;

  std::string programFolder_;
  std::string folder_;
  std::string indexPath_;
  std::string password_;
  quarantine_io::BetweenBlocks between_;
  QuarantineEntries entries_;
  bool loaded_ = false;
};

}  // namespace norvane
