/*
 * Brings the local database up to date, through a series of partial updates or one full download,
 * blocking the caller until it ends. Each database file goes through Fetch into the program
 * folder, then a size check and a signature check, then a parse, before it replaces the current
 * database. RunSeries falls back to RunFull when a part cannot be used. Both save to disk first
 * and change the shared stream only after that succeeded, so a failed save leaves memory as it
 * was. One HttpDownload serves all transfers, so they run one after another.
 */
#include "update/database_update.h"

#include <windows.h>

#include "database/data_file.h"
#include "platform/settings.h"
#include "update/signature_check.h"
#include "update/update_list.h"
#include "update/update_signature.h"

namespace norvane {

std::string PartPath(long long part) { return "/updr2/upd/" + std::to_string(part) + ".htm"; }
std::string PartSignaturePath(long long part) { return "/updr2/upd/" + std::to_string(part) + ".sig"; }

namespace {

void DeleteQuietly(const std::string& path) { DeleteFileA(path.c_str()); }

}  // namespace

DatabaseUpdate::DatabaseUpdate(std::string programFolder, DatabaseStream& database, UpdateServerAccess access,
                               DatabaseUpdateSink& sink)
    : folder_(std::move(programFolder)), database_(database), access_(std::move(access)), sink_(sink) {
  download_.binaryData = true;
  // Signature fetches report progress here too, since they use the same download object.
  download_.onProgress = [this](std::uint64_t total, std::uint64_t received) { sink_.Progress(total, received); };
}

bool DatabaseUpdate::Fetch(const std::string& path, const std::string& file, std::uint64_t* size,
                           std::string* reason) {
  // StartAndWait also answers true for a transfer that failed, so success is taken from the done
  // handler alone.
  bool done = false;
  download_.onDone = [&](const std::string&, std::uint64_t bytes) {
    done = true;
    if (size) *size = bytes;
  };
  download_.onError = [&](const std::string& why) { *reason = why; };
  *reason = "the download did not start";
  // If this refuses because a transfer is already running, no handler of this call runs and the
  // reason set above stands.
  download_.StartAndWait(JoinUrl(access_.baseUrl, path), file);
  // Both handlers hold references to locals of this call and must not outlive it.
  download_.onDone = nullptr;
  download_.onError = nullptr;
  return done;
}

bool DatabaseUpdate::FetchAndCheckSignature(const std::string& path, const std::string& file, std::string* reason) {
  if (access_.allowUnsignedDatabases) return true;
  const std::string signature = SignaturePathOf(file);
  std::string why;
  const bool fetched = Fetch(path, signature, nullptr, &why);
  const bool valid = fetched && FileSignatureMatches(file, signature, access_.makerKey);
  // The signature file is temporary and goes whether or not it matched.
  DeleteQuietly(signature);
  if (!valid) *reason = fetched ? "its signature does not match the maker's key" : "no signature: " + why;
  return valid;
}

DatabaseUpdateResult DatabaseUpdate::Run(bool partial, long long local, long long newest) {
  return partial ? RunSeries(local, newest) : RunFull();
}

DatabaseUpdateResult DatabaseUpdate::RunSeries(long long local, long long newest) {
  // With local 41 and newest 43 the loop fetches parts 42 and 43; with newest 41 there is nothing
  // to do.
  if (newest < local + 1) return DatabaseUpdateResult::NothingFetched;
  // The parts are merged into a copy: a series that stops half way never leaves
  // a database in memory or on disk that claims a serial whose parts it lacks.
  DatabaseStream merged;
  merged.Assign(database_.bytes);
  const std::string partFile = folder_ + kPartFileName;
  std::uint64_t lastSize = 0;
  for (long long part = local + 1; part <= newest; ++part) {
    std::string reason;
    std::uint64_t size = 0;
    bool usable = Fetch(PartPath(part), partFile, &size, &reason);
    if (usable && size < kSmallestUsableDownload) {
      usable = false;
      reason = "it is only " + std::to_string(size) + " bytes";
    }
    if (usable) usable = FetchAndCheckSignature(PartSignaturePath(part), partFile, &reason);
    if (usable) {
      try {
        // The part goes into a second copy, and merged takes it over only once its serial has been
        // compared.
        DatabaseStream next;
        next.Assign(merged.bytes);
        MergeUpdateFile(next, partFile);
        // A part names its own serial in its header: a part of another serial
        // would leave the saved header claiming parts it never got.
        if (UpdateSerialOf(ReadDbHeader(next, "")) != part) throw DataFileError("its header names another serial");
        merged = std::move(next);
      } catch (const std::exception& e) {
        usable = false;
        reason = e.what();
      }
    }
    DeleteQuietly(partFile);
    if (!usable) {
      // The stop request: the series ends and the full database is fetched instead.
      sink_.PartRefused(part, reason);
      // The parts merged so far are dropped: RunFull starts from its own download.
      return RunFull();
    }
    // The sink hears the size of the last part, not the sum of the series.
    lastSize = size;
    sink_.PartMerged(part, newest);
  }
  try {
    SaveDatabaseFile(merged, folder_);
  } catch (const std::exception& e) {
    sink_.DownloadFailed(e.what());
    return DatabaseUpdateResult::Failed;
  }
  database_.Assign(std::move(merged.bytes));
  sink_.DatabaseUpdated(ReadDbHeader(database_, ""), lastSize);
  return DatabaseUpdateResult::Updated;
}

DatabaseUpdateResult DatabaseUpdate::RunFull() {
  const std::string file = folder_ + kFullDatabaseFileName;
  std::string reason;
  std::uint64_t size = 0;
  auto fail = [&](const std::string& why) {
    DeleteQuietly(file);
    sink_.DownloadFailed(why);
    return DatabaseUpdateResult::Failed;
  };
  if (!Fetch(kFullDatabasePath, file, &size, &reason)) return fail(reason);
  if (size < kSmallestUsableDownload) {
    DeleteQuietly(file);
    return DatabaseUpdateResult::Ignored;
  }
  if (!FetchAndCheckSignature(kFullDatabaseSignaturePath, file, &reason)) return fail(reason);
  // A captive portal's page, a cut or corrupt archive: the file must load as a
  // whole database (header line, terminator line) before it replaces files.dat.
  DatabaseStream fresh;
  try {
    LoadDataFile(fresh, file);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  const std::string target = folder_ + kDatabaseFileName;
  // The move takes the download away, so success needs no delete; write-through makes the call
  // return only once the move is on disk.
  if (!MoveFileExA(file.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return fail("cannot replace " + target + " (error " + std::to_string(GetLastError()) + ")");
  database_.Assign(std::move(fresh.bytes));
  sink_.DatabaseUpdated(ReadDbHeader(database_, ""), size);
  return DatabaseUpdateResult::Updated;
}

}  // namespace norvane
