// The database side of an update, without a window: a series of partial updates
// merged in memory, or a full download, each checked before it touches the
// database. The main window and nvscan --update tell their user through a sink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/database_stream.h"
#include "update/http_download.h"

namespace norvane {

// Where updates come from and how they are trusted.
struct UpdateServerAccess {
  std::string baseUrl;                  // scheme, host, optional port and path; empty: updates are off
  std::vector<std::uint8_t> makerKey;   // DER public key every download is checked against
  bool allowUnsignedDatabases = false;  // servers that publish no database signatures
};

class DatabaseUpdateSink {
 public:
  virtual ~DatabaseUpdateSink() = default;
  // A transfer's progress; total is 0 when the server announced no length.
  virtual void Progress(std::uint64_t /*total*/, std::uint64_t /*received*/) {}
  // One part of a series is merged (in memory).
  virtual void PartMerged(long long /*part*/, long long /*newest*/) {}
  // A part could not be used: the series stops and the full database follows.
  virtual void PartRefused(long long /*part*/, const std::string& /*reason*/) {}
  // files.dat now holds the new database, which the stream holds too.
  virtual void DatabaseUpdated(const std::string& /*header*/, std::uint64_t /*size*/) {}
  // The download failed or was refused; the old database is kept.
  virtual void DownloadFailed(const std::string& /*reason*/) {}
};

enum class DatabaseUpdateResult {
  Updated,         // files.dat and the stream hold the new database
  NothingFetched,  // the local serial is at or past the list's: no part to fetch
  Ignored,         // the full download was under 100 bytes: not used, nothing said
  Failed,          // the old database is kept; the sink heard why
};

// Server paths and the names downloads are saved under in the program folder.
inline constexpr const char* kListPath = "/updr2/list.htm";
inline constexpr const char* kFullDatabasePath = "/updr2/files2.htm";
inline constexpr const char* kFullDatabaseSignaturePath = "/updr2/files2.sig";
inline constexpr const char* kProgramPath = "/updr2/remxt.htm";
inline constexpr const char* kProgramSignaturePath = "/updr2/remxt.sig";
inline constexpr const char* kListFileName = "list.htm";
inline constexpr const char* kFullDatabaseFileName = "filess.dat";
inline constexpr const char* kPartFileName = "Upd.dat";
inline constexpr const char* kDatabaseFileName = "files.dat";
std::string PartPath(long long part);            // "/updr2/upd/N.htm"
std::string PartSignaturePath(long long part);   // "/updr2/upd/N.sig"

// Downloads under 100 bytes are not used (an error page, an empty answer).
inline constexpr std::uint64_t kSmallestUsableDownload = 100;

class DatabaseUpdate {
 public:
  DatabaseUpdate(std::string programFolder, DatabaseStream& database, UpdateServerAccess access,
                 DatabaseUpdateSink& sink);

  // Brings the database from serial local to newest: the partial series when
  // partial is true, else (and whenever the series must stop) the full database.
  DatabaseUpdateResult Run(bool partial, long long local, long long newest);

  // The full database alone.
  DatabaseUpdateResult RunFull();

 private:
  DatabaseUpdateResult RunSeries(long long local, long long newest);
  // Fetches path into file; false (with the reason) when the download failed.
  bool Fetch(const std::string& path, const std::string& file, std::uint64_t* size, std::string* reason);
  // Fetches the signature of an already fetched file and checks it.
  bool FetchAndCheckSignature(const std::string& path, const std::string& file, std::string* reason);

  std::string folder_;
  DatabaseStream& database_;
  UpdateServerAccess access_;
  DatabaseUpdateSink& sink_;
  HttpDownload download_;
};

}  // namespace norvane
