#include "quarantine/quarantine_store.h"

#include <cctype>
#include <cstdio>

#include "platform/atomic_file.h"
#include "quarantine/quarantine_coding.h"
#include "scan/md5_text.h"
#include "scan/path_text.h"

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

bool FileWasRestored(RestoreResult result) {
  return result == RestoreResult::Restored || result == RestoreResult::RestoredCopyKept ||
         result == RestoreResult::IndexNotSaved;
}

QuarantineStore::QuarantineStore(std::string programFolder, std::string password)
    : programFolder_(WithTrailingBackslash(std::move(programFolder))),
      folder_(programFolder_ + "Quarantine"),
      indexPath_(programFolder_ + "Quarantine.info"),
      password_(std::move(password)) {}

bool QuarantineStore::IsOwnCopy(const std::string& storedPath) const {
  const std::string name = NameOf(storedPath);
  return EqualsIgnoringCase(FolderOf(storedPath), folder_ + "\\") && !name.empty() && name != "." &&
         name != ".." && name.find_first_of("/:") == std::string::npos;
}

bool QuarantineStore::EnsureIndexLoaded() {
  if (loaded_) return true;
  if (!FileExists(indexPath_)) {
    // No index yet: nothing to lose, but keep what this run indexed already.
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
      taken = taken || EqualsIgnoringCase(entry.StoredPath, candidate);
    }
    if (!taken) return candidate;
  }
}

bool QuarantineStore::IsInQuarantine(const std::string& path) {
  EnsureIndexLoaded();
  return FindEntry(path) != nullptr;
}

AddResult QuarantineStore::AddToQuarantine(const std::string& sourcePath, const std::string& taskName,
                                           const std::string& md5) {
  if (!EnsureIndexLoaded()) return AddResult::IndexUnreadable;
  if (FindEntry(sourcePath)) return AddResult::AlreadyInQuarantine;
  const std::string addedText = LocalDateTimeText();
  if (!CreateFolder(folder_)) return AddResult::CannotCreateFolder;

  TQFileList entry;
  entry.OriginalPath = sourcePath;
  entry.StoredPath = FreeStoredPath(NameOf(sourcePath));
  entry.TaskName = taskName;
  entry.AddedText = addedText;

  Md5Digest digest;
  BlockCopyResult copied;
  try {
    QuarantineCoding coding(password_, CodingDirection::Store);
    copied = CopyFileInBlocks(
        sourcePath, entry.StoredPath,
        [&](std::uint8_t* data, std::size_t size) {
          digest.Feed(data, size);
          coding.Code(data, size);
        },
        between_);
  } catch (const std::exception&) {
    RemoveFile(entry.StoredPath);
    return AddResult::CannotCopy;
  }
  if (copied != BlockCopyResult::Copied) return AddResult::CannotCopy;
  if (!md5.empty()) entry.Md5 = digest.FinishText();

  entries_.push_back(entry);
  if (!SaveQuarantineIndex(indexPath_)) {
    // An entry only in memory would be lost at exit while its copy stayed.
    entries_.pop_back();
    RemoveFile(entry.StoredPath);
    return AddResult::IndexNotSaved;
  }
  return AddResult::Added;
}

RestoreResult QuarantineStore::RestoreFromQuarantine(const std::string& originalPath,
                                                     const std::string& destinationFolder) {
  if (!EnsureIndexLoaded()) return RestoreResult::IndexUnreadable;
  const TQFileList* found = FindEntry(originalPath);
  if (!found) return RestoreResult::NotInQuarantine;
  const TQFileList entry = *found;
  if (!IsOwnCopy(entry.StoredPath) || !FileExists(entry.StoredPath)) return RestoreResult::StoredCopyMissing;

  const std::string folder = WithTrailingBackslash(destinationFolder);
  if (!folder.empty() && !CreateFolderChain(folder)) return RestoreResult::CannotWriteTarget;
  const std::string target = folder + NameOf(entry.OriginalPath);
  std::string temporary = target + ".restoring";
  for (unsigned n = 1; FileExists(temporary) || FolderExists(temporary); ++n) {
    temporary = target + ".restoring" + std::to_string(n);
  }

  Md5Digest digest;
  BlockCopyResult copied;
  try {
    QuarantineCoding coding(password_, CodingDirection::Restore);
    copied = CopyFileInBlocks(
        entry.StoredPath, temporary,
        [&](std::uint8_t* data, std::size_t size) {
          coding.Code(data, size);
          digest.Feed(data, size);
        },
        between_);
  } catch (const std::exception&) {
    RemoveFile(temporary);
    return RestoreResult::CannotWriteTarget;
  }
  if (copied == BlockCopyResult::SourceUnreadable) return RestoreResult::StoredCopyUnreadable;
  if (copied != BlockCopyResult::Copied) return RestoreResult::CannotWriteTarget;
  if (IsMd5Text(entry.Md5) && !EqualsIgnoringCase(digest.FinishText(), entry.Md5)) {
    RemoveFile(temporary);
    return RestoreResult::Md5Mismatch;
  }
  if (!PutFileInPlace(temporary, target)) {
    RemoveFile(temporary);
    return RestoreResult::CannotWriteTarget;
  }

  if (!DeleteFileWithRetries(entry.StoredPath, kDeleteAttempts, kDeleteDelayMilliseconds, between_)) {
    // Keep the entry, so the copy stays indexed and can be removed later.
    return RestoreResult::RestoredCopyKept;
  }
  RemoveFromQuarantine(entry.OriginalPath);
  return SaveQuarantineIndex(indexPath_) ? RestoreResult::Restored : RestoreResult::IndexNotSaved;
}

bool QuarantineStore::RemoveFromQuarantine(const std::string& originalPath) {
  if (!EnsureIndexLoaded()) return false;
  bool first = true;
  bool result = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!EqualsIgnoringCase(it->OriginalPath, originalPath)) {
      ++it;
      continue;
    }
    const bool deleted = !IsOwnCopy(it->StoredPath) || RemoveFile(it->StoredPath);
    if (first) result = deleted;
    first = false;
    it = entries_.erase(it);
  }
  return result;
}

bool QuarantineStore::ClearQuarantine() {
  if (!EnsureIndexLoaded()) return false;
  bool all = true;
  for (const auto& entry : entries_) {
    if (IsOwnCopy(entry.StoredPath) && !RemoveFile(entry.StoredPath)) all = false;
  }
  entries_.clear();
  if (!RemoveFile(indexPath_)) all = false;
  return all;
}

bool QuarantineStore::LoadQuarantineIndex(const std::string& indexPath) {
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
  try {
    WriteFileAtomically(indexPath, FormatQuarantineIndex(entries_));
    return true;
  } catch (const AtomicWriteError&) {
    return false;
  }
}

}  // namespace norvane
