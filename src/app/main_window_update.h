// The main window's side of the update check: its questions and messages, the
// database date label and status panels, the Scan and Update buttons during a
// database update, and the Upgrading window for a program upgrade.
#pragma once

#include <memory>

#include "app/shared_objects.h"
#include "update/update_check.h"
#include "update/upgrading_window.h"

namespace norvane {

class TForm1;

class MainWindowUpdate : public UpdateCheckSink {
 public:
  MainWindowUpdate(TForm1& form, TForm4& upgrading, SharedObjects& shared);

  // "Update" and the automatic check: fetches the list and acts on it. Nothing
  // happens while the update server setting is empty.
  void StartCheck();
  UpdateCheckOutcome Outcome() const { return check_.Outcome(); }

  bool AskProgramUpgrade(const std::string& newVersion) override;
  void StartProgramUpgrade(const std::string& newVersion) override;
  void TellProgramUpgradeNeeded() override;
  bool AskDatabaseUpdate(const std::string& newHeader) override;
  void DatabaseUpdateStarting() override;
  void DatabaseUpdateEnded(DatabaseUpdateResult result) override;
  void Progress(std::uint64_t total, std::uint64_t received) override;
  void PartMerged(long long part, long long newest) override;
  void DatabaseUpdated(const std::string& header, std::uint64_t size) override;
  void DownloadFailed(const std::string& reason) override;

 private:
  UpdateServerAccess Access() const;
  int Ask(const std::string& text, const std::string& caption, UINT style);
  void SetUpdateButtonsEnabled(bool enabled);

  TForm1& form_;
  TForm4& upgrading_;
  SharedObjects& shared_;
  UpdateCheck check_;
};

}  // namespace norvane
