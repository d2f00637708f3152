// The quarantine: coded copies of files in the folder "Quarantine" of the
// program folder, indexed by "Quarantine.info" there. The store shows nothing;
// each operation answers with a result that the calling window words.
//
// Several programs may work on one quarantine (the window and nvscan): every
// change takes the quarantine's lock, reads the index file afresh, changes it
// and writes it back before letting go.
#pragma once

#include <string>
#include <vector>

#include "quarantine/add_result.h"
#include "quarantine/quarantine_files.h"
#include "quarantine/quarantine_actions.h"
#include "quarantine/quarantine_index.h"
#include "quarantine/restore_result.h"

namespace norvane {


enum class ClearResult {
  Cleared,
  IndexUnreadable,     // nothing was deleted
  FilesLeft,           // some files could not be deleted; entries of copies that stayed stay indexed
};

class QuarantineStore : public QuarantineActionStore {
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
  // Told as each step of an add or a restore ends (a benchmark's split).
  void SetStepEnded(quarantine_io::StepEnded stepEnded) { stepEnded_ = std::move(stepEnded); }
  // Where the time of the last add's or restore's copy went; filled only while
  // a step listener is set.
  const quarantine_io::BlockCopyCosts& LastCopyCosts() const { return lastCopyCosts_; }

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
  RestoreResult RestoreFromQuarantine(const std::string& originalPath, const std::string& destinationFolder) override;

  // Deletes the copies and entries of originalPath and saves the index. False
  // when no entry has that path, when a copy cannot be deleted (its entry then
  // stays), or when the index cannot be read or written.
  bool RemoveFromQuarantine(const std::string& originalPath) override;

  bool IsInQuarantine(const std::string& path);

  // Deletes every file in the quarantine folder (it holds nothing else) and
  // the index file. Copies that cannot be deleted keep their entries; their
  // paths and those of other files left go to notDeleted when given.
  ClearResult ClearQuarantine(std::vector<std::string>* notDeleted = nullptr);

  // The whole index from or to a file. A failed load leaves the index empty; a
  // save goes through a temporary file, so the old file stays whole on failure.
  // A save is refused unless the index was loaded: an index that could not be
  // read would otherwise be replaced by what little is in memory.
  bool LoadQuarantineIndex(const std::string& indexPath);
  bool SaveQuarantineIndex(const std::string& indexPath) const;

  // Where the coded copy of an entry is: the quarantine folder of today and the
  // recorded file name, so that a moved program folder keeps its copies. Empty
  // for a recorded name that could lead out of the folder.
  std::string CopyPathOf(const TQFileList& entry) const;

 private:
  // Reads "Quarantine.info" afresh before a change; without that file the
  // quarantine is empty. Runs under the quarantine's lock.
  bool ReloadIndex();
  // Deletes the copies of originalPath's entries and drops the entries whose
  // copy is gone. False when a copy stays.
  bool DropEntriesOf(const std::string& originalPath);
  const TQFileList* FindEntry(const std::string& originalPath) const;
  std::string FreeStoredPath(const std::string& fileName) const;
  // The costs to fill for the copy about to run, if a benchmark watches.
  quarantine_io::BlockCopyCosts* CopyCostsToFill() {
    lastCopyCosts_ = {};
    return stepEnded_ ? &lastCopyCosts_ : nullptr;
  }
  void MarkStep(const char* step) const {
    if (stepEnded_) stepEnded_(step);
  }

  std::string programFolder_;
  std::string folder_;
  std::string indexPath_;
  std::string password_;
  quarantine_io::BetweenBlocks between_;
  quarantine_io::StepEnded stepEnded_;
  quarantine_io::BlockCopyCosts lastCopyCosts_;
  QuarantineEntries entries_;
  bool loaded_ = false;
};

}  // namespace norvane
