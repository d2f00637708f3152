/*
 * Runs one unattended database update and turns its outcome into one printed line and an exit
 * code. UpdateDatabase reads the settings, fetches and checks the server's list, loads the local
 * database and compares headers, and only then lets DatabaseUpdate work on that same database
 * object. The sink collects part numbers and reasons during the run, and the closing message is
 * put together from them.
 */
#include "nvscan_update.h"

#include "base/message_texts.h"
#include "database/data_file.h"
#include "platform/settings.h"
#include "update/database_update.h"
#include "update/signature_check.h"
#include "update/update_check.h"
#include "update/update_list.h"

namespace norvane {
namespace {

// Remembers what happened, for the one line at the end.
class ConsoleUpdateSink : public DatabaseUpdateSink {
 public:
  void PartMerged(long long part, long long) override {
    // Zero stands for no part yet, so firstPart is set once and lastPart follows each merge: parts
    // 13, 14 and 15 leave 13 and 15.
    if (!firstPart) firstPart = part;
    lastPart = part;
  }
  void PartRefused(long long part, const std::string& reason) override {
    refusal = "part " + std::to_string(part) + " could not be used (" + reason + ")";
  }
  void DownloadFailed(const std::string& reason) override { failure = reason; }

  long long firstPart = 0, lastPart = 0;
  std::string refusal, failure;
};

}  // namespace

int UpdateDatabase(const std::string& programFolder, std::FILE* out, std::FILE* err) {
  auto fail = [err](const std::string& reason) {
    std::fprintf(err, "nvscan: %s\n", reason.c_str());
    return 2;
  };
  const Settings settings = LoadSettings(programFolder + kSettingsFileName);
  if (settings.updateServer.empty()) return fail("no update server: UpdateServer in norvane.ini is empty");

  std::string text, reason;
  if (!FetchUpdateListText(settings.updateServer, programFolder, &text, &reason))
    return fail("cannot fetch the update list: " + reason);
  const auto list = ReadUpdateList(text);
  if (!list) return fail("the update list is not valid");
  // Any difference stops the update, a lower listed version too, before the local database is even
  // loaded.
  if (list->programVersion != ProgramVersionText)
    return fail("the program must be upgraded first (the server lists \"" + list->programVersion +
                "\"); nothing was changed");

  // A missing or damaged database is no reason to stay without one: it is
  // replaced by the full download.
  DatabaseStream database;
  try {
    LoadDataFile(database, programFolder + kDatabaseFileName);
  } catch (const std::exception&) {
  }
  const std::string localHeader = ReadDbHeader(database, "");
  // Whole header texts are compared, not serials, so an equal serial under a different header
  // still goes on to the update.
  if (list->databaseHeader == localHeader) {
    std::fprintf(out, "the database is up to date: %s\n", localHeader.c_str());
    return 0;
  }

  ConsoleUpdateSink sink;
  DatabaseUpdate update(programFolder, database,
                        {settings.updateServer, MakerKeyFor(settings.updateKeyFile, programFolder),
                         settings.allowUnsignedDatabases},
                        sink);
  const long long local = UpdateSerialOf(localHeader), newest = UpdateSerialOf(list->databaseHeader);
  const auto result = update.Run(UsesPartialSeries(local, newest, list->oldestPartialSerial), local, newest);
  // Read again because Run was given this database object and may have changed its contents.
  const std::string header = ReadDbHeader(database, "");
  switch (result) {
    case DatabaseUpdateResult::Updated: {
      // Parts are named only when some were merged and none was refused. Merging 13 to 15 gives
      // "parts 13 to 15"; if 13 was merged and 14 refused, the text is "the full database; part 14
      // could not be used (...)".
      std::string how = sink.lastPart && sink.refusal.empty()
                            ? "parts " + std::to_string(sink.firstPart) + " to " + std::to_string(sink.lastPart)
                            : "the full database";
      if (!sink.refusal.empty()) how += "; " + sink.refusal;
      std::fprintf(out, "database updated: %s (%s)\n", header.c_str(), how.c_str());
      return 0;
    }
    case DatabaseUpdateResult::NothingFetched:
      std::fprintf(out, "the database is newer than the server's: %s\n", header.c_str());
      return 0;
    case DatabaseUpdateResult::Ignored:
      return fail("the download was under 100 bytes and was not used; the old database is kept");
    case DatabaseUpdateResult::Failed:
      break;
  }
  return fail("the update failed: " + sink.failure + (sink.refusal.empty() ? "" : "; " + sink.refusal) +
              "; the old database is kept");
}

}  // namespace norvane
