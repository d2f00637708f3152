#include "quarantine/quarantine_store.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "quarantine/quarantine_coding.h"
#include "quarantine/quarantine_lock.h"
#include "scan/md5_text.h"
#include "base/path_text.h"

namespace norvane {

using namespace quarantine_io;

namespace {

// A stored copy that a program still holds is tried a few times, then reported.
constexpr int kDeleteAttempts = 5;
constexpr unsigned kDeleteDelayMilliseconds = 100;

// Only a well-formed MD5 text can be checked; anything else is no MD5.
bool IsMd5Text(const std::string& text) {
  if (text.size() != 32) return false;
  for (unsigned char c : text) {
    if (!std::isxdigit(c)) return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  content.clear();
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// The part after the last backslash.
std::string NameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

std::string WithTrailingBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

}  // namespace

QuarantineStore::QuarantineStore(std::string programFolder, std::string password)
    : programFolder_(WithTrailingBackslash(std::move(programFolder))),
      folder_(programFolder_ + "Quarantine"),
      indexPath_(programFolder_ + "Quarantine.info"),
      password_(std::move(password)) {}

std::string QuarantineStore::CopyPathOf(const TQFileList& entry) const {
  // The index is a file anyone with access to the program folder can edit: a
  // name that could reach out of the quarantine folder is no copy of ours.
  const std::string name = NameOf(entry.StoredPath);
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/:") != std::string::npos) return {};
  return folder_ + "\\" + name;
}

bool QuarantineStore::ReloadIndex() {
  if (!FileExists(indexPath_)) {
    entries_.clear();
    loaded_ = true;
    return true;
  }
  return LoadQuarantineIndex(indexPath_);
}

const TQFileList* QuarantineStore::FindEntry(const std::string& originalPath) const {
  for (const auto& entry : entries_) {
    if (EqualsIgnoringCase(entry.OriginalPath, originalPath)) return &entry;
  }
  return nullptr;
}

std::string QuarantineStore::FreeStoredPath(const std::string& fileName) const {
  const std::string base = folder_ + "\\" + fileName;
  for (unsigned n = 0;; ++n) {
    const std::string candidate = n == 0 ? base : base + "." + std::to_string(n);
    bool taken = FileExists(candidate) || FolderExists(candidate);
    for (const auto& entry : entries_) {
      taken = taken || EqualsIgnoringCase(CopyPathOf(entry), candidate);
    }
    if (!taken) return candidate;
  }
}

bool QuarantineStore::IsInQuarantine(const std::string& path) {
  QuarantineLock lock(folder_, between_);
  if (lock.Held()) ReloadIndex();
  return FindEntry(path) != nullptr;
}

AddResult QuarantineStore::AddToQuarantine(const std::string& sourcePath, const std::string& taskName,
                                           const std::string& md5) {
  // Held until the index names the copy, so that no other program picks the
  // same name or saves an index without this entry.
  QuarantineLock lock(folder_, between_);
  if (!lock.Held() || !ReloadIndex()) return AddResult::IndexUnreadable;
  if (FindEntry(sourcePath)) return AddResult::AlreadyInQuarantine;
  const std::string addedText = LocalDateTimeText();
  if (!CreateFolder(folder_)) return AddResult::CannotCreateFolder;
  MarkStep("lock, index read, folder");

  TQFileList entry;
  entry.OriginalPath = sourcePath;
  entry.StoredPath = FreeStoredPath(NameOf(sourcePath));
  entry.TaskName = taskName;
  entry.AddedText = addedText;
  MarkStep("free stored name");

  // Hashed as read, by the copy's own thread, while this one codes: the hash
  // would otherwise cost about half as much again as the coding.
  Md5Digest digest;
  CopyObservers observers;
  if (!md5.empty()) observers.asRead = [&](const std::uint8_t* data, std::size_t size) { digest.Feed(data, size); };
  BlockCopyResult copied;
  try {
    QuarantineCoding coding(password_, CodingDirection::Store);
    copied = CopyFileInBlocks(
        sourcePath, entry.StoredPath, [&](std::uint8_t* data, std::size_t size) { coding.Code(data, size); },
        between_, observers, stepEnded_, CopyCostsToFill());
  } catch (const std::exception&) {
    RemoveFile(entry.StoredPath);
    return AddResult::CannotCopy;
  }
  MarkStep("flush");
  if (copied != BlockCopyResult::Copied) return AddResult::CannotCopy;
  if (!md5.empty()) entry.Md5 = digest.FinishText();

  entries_.push_back(entry);
  if (!SaveQuarantineIndex(indexPath_)) {
    // An entry only in memory would be lost at exit while its copy stayed.
    entries_.pop_back();
    RemoveFile(entry.StoredPath);
    return AddResult::IndexNotSaved;
  }
  MarkStep("index saved");
  return AddResult::Added;
}

RestoreResult QuarantineStore::RestoreFromQuarantine(const std::string& originalPath,
                                                     const std::string& destinationFolder) {
  QuarantineLock lock(folder_, between_);
  if (!lock.Held() || !ReloadIndex()) return RestoreResult::IndexUnreadable;
  const TQFileList* found = FindEntry(originalPath);
  if (!found) return RestoreResult::NotInQuarantine;
  const TQFileList entry = *found;
  const std::string copy = CopyPathOf(entry);
  if (copy.empty() || !FileExists(copy)) return RestoreResult::StoredCopyMissing;
  MarkStep("lock, index read, copy found");

  const std::string folder = WithTrailingBackslash(destinationFolder);
  if (!folder.empty() && !CreateFolderChain(folder)) return RestoreResult::CannotWriteTarget;
  const std::string target = folder + NameOf(entry.OriginalPath);
  std::string temporary = target + ".restoring";
  for (unsigned n = 1; FileExists(temporary) || FolderExists(temporary); ++n) {
    temporary = target + ".restoring" + std::to_string(n);
  }
  MarkStep("target folder, temporary name");

  // The temporary file is written once, and what was written is hashed on
  // the way out by the copy's own thread: no second pass over the file.
  const bool checkMd5 = IsMd5Text(entry.Md5);
  Md5Digest digest;
  CopyObservers observers;
  if (checkMd5) observers.asWritten = [&](const std::uint8_t* data, std::size_t size) { digest.Feed(data, size); };
  BlockCopyResult copied;
  try {
    QuarantineCoding coding(password_, CodingDirection::Restore);
    copied = CopyFileInBlocks(
        copy, temporary, [&](std::uint8_t* data, std::size_t size) { coding.Code(data, size); }, between_,
        observers, stepEnded_, CopyCostsToFill());
  } catch (const std::exception&) {
    RemoveFile(temporary);
    return RestoreResult::CannotWriteTarget;
  }
  MarkStep("flush");
  if (copied == BlockCopyResult::SourceUnreadable) return RestoreResult::StoredCopyUnreadable;
  if (copied != BlockCopyResult::Copied) return RestoreResult::CannotWriteTarget;
  if (checkMd5 && !EqualsIgnoringCase(digest.FinishText(), entry.Md5)) {
    RemoveFile(temporary);
    return RestoreResult::Md5Mismatch;
  }
  if (!PutFileInPlace(temporary, target)) {
    RemoveFile(temporary);
    return RestoreResult::CannotWriteTarget;
  }
  MarkStep("put in place");

  if (!DeleteFileWithRetries(copy, kDeleteAttempts, kDeleteDelayMilliseconds, between_)) {
    // Keep the entry, so the copy stays indexed and can be removed later.
    return RestoreResult::RestoredCopyKept;
  }
  MarkStep("stored copy deleted");
  DropEntriesOf(entry.OriginalPath);
  MarkStep("entries dropped");
  const bool saved = SaveQuarantineIndex(indexPath_);
  MarkStep("index saved");
  return saved ? RestoreResult::Restored : RestoreResult::IndexNotSaved;
}

bool QuarantineStore::DropEntriesOf(const std::string& originalPath) {
  bool allDeleted = true;
  const auto dropped = [&](const TQFileList& entry) {
    if (!EqualsIgnoringCase(entry.OriginalPath, originalPath)) return false;
    // An entry whose copy stays keeps naming it, so the copy is not lost to the index.
    const std::string copy = CopyPathOf(entry);
    if (copy.empty() || DeleteFileWithRetries(copy, kDeleteAttempts, kDeleteDelayMilliseconds, between_)) return true;
    allDeleted = false;
    return false;
  };
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dropped), entries_.end());
  return allDeleted;
}

bool QuarantineStore::RemoveFromQuarantine(const std::string& originalPath) {
  QuarantineLock lock(folder_, between_);
  if (!lock.Held() || !ReloadIndex() || !FindEntry(originalPath)) return false;
  const bool allDeleted = DropEntriesOf(originalPath);
  return SaveQuarantineIndex(indexPath_) && allDeleted;
}

ClearResult QuarantineStore::ClearQuarantine(std::vector<std::string>* notDeleted) {
  QuarantineLock lock(folder_, between_);
  if (!lock.Held() || !ReloadIndex()) return ClearResult::IndexUnreadable;
  std::vector<std::string> left;
  for (const std::string& path : FilesIn(folder_)) {
    // A read-only file would refuse the delete; nothing in here needs protecting.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileWithRetries(path, kDeleteAttempts, kDeleteDelayMilliseconds, between_)) left.push_back(path);
  }
  const auto gone = [&](const TQFileList& entry) {
    const std::string copy = CopyPathOf(entry);
    return copy.empty() || !FileExists(copy);
  };
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
  if (entries_.empty()) {
    if (!RemoveFile(indexPath_)) left.push_back(indexPath_);
  } else if (!SaveQuarantineIndex(indexPath_)) {
    left.push_back(indexPath_);
  }
  if (notDeleted) *notDeleted = left;
  return left.empty() ? ClearResult::Cleared : ClearResult::FilesLeft;
}

bool QuarantineStore::LoadQuarantineIndex(const std::string& indexPath) {
  // Another program's save replaces the file while it is closed.
  QuarantineLock lock(folder_, between_);
  entries_.clear();
  std::string text;
  if (!ReadWholeFile(indexPath, text)) {
    loaded_ = false;
    return false;
  }
  entries_ = ParseQuarantineIndex(text);
  loaded_ = true;
  return true;
}

bool QuarantineStore::SaveQuarantineIndex(const std::string& indexPath) const {
  if (!loaded_) return false;
  QuarantineLock lock(folder_, between_);
  if (!lock.Held()) return false;
  try {
    WriteFileAtomically(indexPath, FormatQuarantineIndex(entries_));
    return true;
  } catch (const AtomicWriteError&) {
    return false;
  }
}

}  // namespace norvane
