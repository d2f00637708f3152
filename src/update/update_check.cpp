/*
 * Fetches the update list through a short-lived file, parses it and turns the differences into
 * questions for the sink. The program version is settled first; the database header is compared
 * only if the program is current or its upgrade was declined. The check runs to its end inside one
 * call, and its outcome and the log offer flag remain for others to read.
 */
#include "update/update_check.h"

#include <windows.h>

#include "database/data_file.h"
#include "platform/settings.h"
#include "update/signature_check.h"
#include "update/update_list.h"

namespace norvane {

bool FetchUpdateListText(const std::string& baseUrl, const std::string& programFolder, std::string* text,
                         std::string* reason) {
  const std::string file = programFolder + kListFileName;
  HttpDownload download;
  // The list is read whatever length it has; only its text decides.
  download.binaryData = false;
  bool done = false;
  download.onDone = [&](const std::string&, std::uint64_t) { done = true; };
  download.onError = [&](const std::string& why) {
    if (reason) *reason = why;
  };
  download.StartAndWait(JoinUrl(baseUrl, kListPath), file);
  // The callback, not the file's presence, decides success, so an empty list still returns true
  // with empty text.
  if (done) {
    const auto bytes = ReadFileBytes(file);
    text->assign(bytes.begin(), bytes.end());
  }
  DeleteFileA(file.c_str());   // whatever was answered, no list stays behind
  return done;
}

UpdateCheck::UpdateCheck(std::string programFolder, DatabaseStream& database, bool& sendLogOffer,
                         UpdateServerAccess access, std::string programVersion, UpdateCheckSink& sink)
    : folder_(std::move(programFolder)),
      database_(database),
      sendLogOffer_(sendLogOffer),
      access_(std::move(access)),
      programVersion_(std::move(programVersion)),
      sink_(sink) {}

void UpdateCheck::Run() {
  if (!Enabled() || running_) return;
  running_ = true;
  // Clears the flag on every way out, exceptions included. Windows stay responsive during the
  // fetch, so Run can be entered again while the flag is set.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{running_};
  std::string text;
  // A list that cannot be fetched changes nothing and shows nothing.
  if (!FetchUpdateListText(access_.baseUrl, folder_, &text)) return;
  HandleList(text);
}

void UpdateCheck::HandleList(const std::string& text) {
  // Set before parsing, so a rejected list leaves this outcome and the log offer flag untouched.
  outcome_ = UpdateCheckOutcome::ListNotValid;
  const auto list = ReadUpdateList(text);
  if (!list) return;
  sendLogOffer_ = list->sendLogAllowed;
  outcome_ = UpdateCheckOutcome::UpToDate;

  bool upgradeDeclined = false;
  // Any difference in the text counts, with no ordering of versions.
  if (list->programVersion != programVersion_) {
    outcome_ = UpdateCheckOutcome::UpdateOffered;
    if (sink_.AskProgramUpgrade(list->programVersion)) {
      sink_.StartProgramUpgrade(list->programVersion);
      return;
    }
    upgradeDeclined = true;
  }
  const std::string localHeader = ReadDbHeader(database_, "");
  if (list->databaseHeader == localHeader) return;
  // The new database is not offered to a program whose upgrade was just declined.
  if (upgradeDeclined) {
    sink_.TellProgramUpgradeNeeded();
    return;
  }
  outcome_ = UpdateCheckOutcome::UpdateOffered;
  if (!sink_.AskDatabaseUpdate(list->databaseHeader)) return;

  const long long local = UpdateSerialOf(localHeader);
  const long long newest = UpdateSerialOf(list->databaseHeader);
  sink_.DatabaseUpdateStarting();
  DatabaseUpdate update(folder_, database_, access_, sink_);
  // With local 1200 and newest 1234, an oldest part of 1100 allows the partial series; 1210 does
  // not.
  const auto result = update.Run(UsesPartialSeries(local, newest, list->oldestPartialSerial), local, newest);
  sink_.DatabaseUpdateEnded(result);
}

}  // namespace norvane
