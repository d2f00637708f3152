// The update check without a window: fetch the update list, compare it with the
// program's version and the database header, offer the program upgrade first and
// then the database update. The main window answers the questions through the sink.
#pragma once

#include <cstdint>
#include <string>

#include "database/database_stream.h"
#include "update/database_update.h"

namespace norvane {

// How the last completed update check ended.
enum class UpdateCheckOutcome {
  None,            // no check has completed yet
  UpToDate,
  UpdateOffered,   // a program upgrade or a database update was offered
  ListNotValid,    // the list was empty or not an update list
};

class UpdateCheckSink : public DatabaseUpdateSink {
 public:
  // "Your program version is out of date..."; true for Yes.
  virtual bool AskProgramUpgrade(const std::string& newVersion) = 0;
  // After Yes: the program download starts (the Upgrading window).
  virtual void StartProgramUpgrade(const std::string& newVersion) = 0;
  // The upgrade was declined while the database is out of date too.
  virtual void TellProgramUpgradeNeeded() = 0;
  // "Your database is out of date..."; true for Yes.
  virtual bool AskDatabaseUpdate(const std::string& newHeader) = 0;
  // Around the downloads of a database update.
  virtual void DatabaseUpdateStarting() {}
  virtual void DatabaseUpdateEnded(DatabaseUpdateResult) {}
};

// Fetches "/updr2/list.htm" into "list.htm" in the program folder, reads it and
// deletes it. False when it could not be fetched (nothing is then said); text is
// empty for an empty list.
bool FetchUpdateListText(const std::string& baseUrl, const std::string& programFolder, std::string* text,
                         std::string* reason = nullptr);

class UpdateCheck {
 public:
  // sendLogOffer is the scan's flag: every valid list sets or clears it.
  UpdateCheck(std::string programFolder, DatabaseStream& database, bool& sendLogOffer, UpdateServerAccess access,
              std::string programVersion, UpdateCheckSink& sink);

  // An empty server address turns checks off.
  bool Enabled() const { return !access_.baseUrl.empty(); }
  // Fetches the list and acts on it; returns once it has been handled, keeping
  // the windows responsive meanwhile. Does nothing when off or already running.
  void Run();
  UpdateCheckOutcome Outcome() const { return outcome_; }

  // Where the next check fetches from.
  void SetSource(std::string programFolder, UpdateServerAccess access) {
    folder_ = std::move(programFolder);
    access_ = std::move(access);
  }

 private:
  void HandleList(const std::string& text);

  std::string folder_;
  DatabaseStream& database_;
  bool& sendLogOffer_;
  UpdateServerAccess access_;
  std::string programVersion_;
  UpdateCheckSink& sink_;
  UpdateCheckOutcome outcome_ = UpdateCheckOutcome::None;
  bool running_ = false;
};

}  // namespace norvane
