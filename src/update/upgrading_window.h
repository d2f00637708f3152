// The Upgrading window: the program download with its progress. Creating it arms
// the main window's automatic update check, which is why it exists before the main
// window shows. A downloaded program is started only after its signature verifies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/message_texts.h"
#include "ui/control.h"
#include "ui/form.h"
#include "update/database_update.h"
#include "update/http_download.h"

namespace norvane {

class TForm4 : public ui::Form {
 public:
  TForm4(ui::Interaction& interaction, std::function<void()> armAutomaticUpdateCheck)
      : ui::Form(interaction), armAutomaticUpdateCheck_(std::move(armAutomaticUpdateCheck)) {}
  static ui::FormOptions Options();

  // Where the program comes from and where it goes; set before the first download.
  void SetUpgradeSource(const MessageTexts& texts, std::string programFolder, UpdateServerAccess access);
  // Ends the program after the new copy was started; tests replace it.
  std::function<void(int exitCode)> endProgram;

  // The upgrade was accepted: label, transfer of "/updr2/remxt.htm", and the window.
  void StartProgramDownload(const std::string& newVersion);

  // Handlers, named as designed.
  void Get1Progress(std::uint64_t total, std::uint64_t received);
  void Get1DoneFile(const std::string& file, std::uint64_t size);
  void xpButton1Click() { Close(); }

  ui::Label Label1, Label2;
  ui::ProgressBar pb1;
  ui::Button xpButton1;
  HttpDownload Get1;

 protected:
  void CreateControls() override;
  void FormCreate() override {
    if (armAutomaticUpdateCheck_) armAutomaticUpdateCheck_();
  }
  void FormShow() override;
  void FormClose() override;
  bool FormCloseQuery() override;

 private:
  std::string ProgramCopyPath() const;
  // The program's signature, fetched beside it and checked against the maker key.
  bool ProgramCopyIsAuthentic();
  void EnableMainWindow(bool enabled);
  const std::string& Text(int slot) const;

  std::function<void()> armAutomaticUpdateCheck_;
  const MessageTexts* texts_ = nullptr;
  std::string programFolder_;
  UpdateServerAccess access_;
};

// Percent of total received so far, rounded down; 0 when no total is known.
int ProgressPercent(std::uint64_t total, std::uint64_t received);

}  // namespace norvane
