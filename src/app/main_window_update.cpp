/*
 * Connects the update check to the main window. StartCheck gives the check its current source and
 * runs it; the check then calls back into this object for each question, progress step and result.
 * Questions go through Ask, which keeps the form disabled while the box is up. An accepted program
 * upgrade moves on to the upgrading window, while a database update reports in the label and
 * status bar here.
 */
#include "app/main_window_update.h"

#include "app/main_window.h"
#include "base/message_slots.h"
#include "update/signature_check.h"

namespace norvane {

using namespace message_slots;

// The check starts with an empty access, which StartCheck replaces. It is declared last, so the
// three references are bound before it receives this object.
MainWindowUpdate::MainWindowUpdate(TForm1& form, TForm4& upgrading, SharedObjects& shared)
    : form_(form),
      upgrading_(upgrading),
      shared_(shared),
      check_(shared.programFolder, shared.database, shared.scan.sendLogOffer, {}, ProgramVersionText, *this) {}

// Built anew on each call, so the check and the upgrading window both get the settings as they
// stand then.
UpdateServerAccess MainWindowUpdate::Access() const {
  const Settings& s = shared_.settings;
  return {s.updateServer, MakerKeyFor(s.updateKeyFile, shared_.programFolder), s.allowUnsignedDatabases};
}

void MainWindowUpdate::StartCheck() {
  // The settings are read at start-up, after the windows were made: take them now.
  check_.SetSource(shared_.programFolder, Access());
  check_.Run();
}

int MainWindowUpdate::Ask(const std::string& text, const std::string& caption, UINT style) {
  form_.SetEnabled(false);
  const int answer = form_.interaction().Message(form_.hwnd(), text, caption, style | ui::kOnTop);
  form_.SetEnabled(true);
  return answer;
}

bool MainWindowUpdate::AskProgramUpgrade(const std::string& newVersion) {
  const auto& t = shared_.texts;
  const std::string text = t[kProgramOutOfDate] + "\r" + t[kYourVersionIs] + ProgramVersionText + "\r" +
                           t[kNewVersionIs] + newVersion;
  return Ask(text, t[kInformation], MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void MainWindowUpdate::StartProgramUpgrade(const std::string& newVersion) {
  // The source goes in before the download starts, because the download call itself carries only
  // the version.
  upgrading_.SetUpgradeSource(shared_.texts, shared_.programFolder, Access());
  upgrading_.StartProgramDownload(newVersion);   // its showing keeps the main window disabled
}

void MainWindowUpdate::TellProgramUpgradeNeeded() {
  Ask(shared_.texts[kUpgradeProgramFirst], shared_.texts[kInformation], MB_OK | MB_ICONERROR);
}

bool MainWindowUpdate::AskDatabaseUpdate(const std::string& newHeader) {
  const auto& t = shared_.texts;
  return Ask(t[kDatabaseOutOfDate] + "\r" + t[kDownloadDatabaseUpdating] + newHeader, t[kInformation],
             MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void MainWindowUpdate::SetUpdateButtonsEnabled(bool enabled) {
  form_.Button4.SetEnabled(enabled);
  form_.Button7.SetEnabled(enabled);
}

// The buttons disabled here come back only in DatabaseUpdateEnded, so each start needs its end.
void MainWindowUpdate::DatabaseUpdateStarting() {
  SetUpdateButtonsEnabled(false);
  form_.Label2.SetCaption(shared_.texts[kUpdatingDatabase]);
}

// The result is ignored on purpose: the buttons return whether the update worked or not.
void MainWindowUpdate::DatabaseUpdateEnded(DatabaseUpdateResult) { SetUpdateButtonsEnabled(true); }

// The total comes first in the parameters but last in the text: total 2048 and received 512 show
// as "512/2048" between the two texts.
void MainWindowUpdate::Progress(std::uint64_t total, std::uint64_t received) {
  form_.ShowStatus(shared_.texts[kDownloadingPrefix] + std::to_string(received) + "/" + std::to_string(total) +
                   shared_.texts[kBytesSuffix]);
}

void MainWindowUpdate::PartMerged(long long part, long long newest) {
  form_.ShowStatus(shared_.texts[kFinishedPrefix] + std::to_string(part) + "/" + std::to_string(newest));
}

void MainWindowUpdate::DatabaseUpdated(const std::string& header, std::uint64_t size) {
  const auto& t = shared_.texts;
  // Set before the box opens, so the flag already holds while the user reads it.
  shared_.databaseLoaded = true;
  form_.Label2.SetCaption(t[kDatabaseUpdatedLabel] + header);
  form_.sb1.SetPanelText(2, t[kLastUpdate] + header);
  Ask(t[kDatabaseUpdatedBox] + header, "Norvane Pro Info", MB_OK | MB_ICONINFORMATION);
  form_.ShowStatus(t[kFinishedPrefix] + std::to_string(size) + t[kBytesSuffix]);
}

void MainWindowUpdate::DownloadFailed(const std::string&) {
  const auto& t = shared_.texts;
  form_.Label2.SetCaption(t[kCannotUpdateLabel]);
  form_.interaction().Message(form_.hwnd(), t[kCannotUpdateBox], t[kErrorTitle], MB_OK | MB_ICONERROR | ui::kOnTop);
  form_.RefreshDatabaseDate();
}

}  // namespace norvane
