/*
 * Downloads the new program beside the running one, shows the progress and starts the copy only
 * after its signature matches the maker's key. Source and texts must be set before a download
 * starts. The finished download leads either to the signature check, launch and end of this
 * process, or to deletion of the copy and return to the main window. Showing the window disables
 * its owner, so each way back to the main window must enable it again.
 */
#include "update/upgrading_window.h"

#include "base/message_slots.h"
#include "platform/settings.h"
#include "update/signature_check.h"
#include "update/update_signature.h"

namespace norvane {

using namespace message_slots;

namespace {
const char kProgramCopyName[] = "remxt.exe";
}

// Rounds down, so 999 of 1000 bytes show 99 and the bar is full only at the end. An unknown total
// of zero stays at 0 instead of dividing by it, and receiving more than announced is held at 100.
int ProgressPercent(std::uint64_t total, std::uint64_t received) {
  if (total == 0) return 0;
  const std::uint64_t percent = received * 100 / total;
  return static_cast<int>(percent > 100 ? 100 : percent);
}

ui::FormOptions TForm4::Options() {
  auto o = ui::MakeFormOptions("TForm4", "Upgrading...", ui::Frame::FixedDialog, 328, 107);
  o.placement = ui::Placement::OwnerCenter;
  return o;
}

void TForm4::CreateControls() {
  Label1.Create(*this, "Label1", "New Version: 0.0.0", {8, 8, 312, 16});
  Label2.Create(*this, "Label2", "Transfer", {8, 28, 312, 16});
  pb1.Create(*this, "pb1", {8, 48, 312, 18}, 0, 100);
  xpButton1.Create(*this, "xpButton1", "Cancel", {124, 74, 80, 25});
  xpButton1.onClick = [this] { xpButton1Click(); };
  // The handlers are set here, before StartProgramDownload can start a transfer that calls them.
  Get1.binaryData = false;
  Get1.onProgress = [this](std::uint64_t total, std::uint64_t received) { Get1Progress(total, received); };
  Get1.onDone = [this](const std::string& file, std::uint64_t size) { Get1DoneFile(file, size); };
  // A program download that fails gives no event: the window stays until cancelled.
}

void TForm4::SetUpgradeSource(const MessageTexts& texts, std::string programFolder, UpdateServerAccess access) {
  texts_ = &texts;
  programFolder_ = std::move(programFolder);
  access_ = std::move(access);
}

const std::string& TForm4::Text(int slot) const {
  // Static because the method returns a reference, which must stay valid when no texts have been
  // set.
  static const std::string kNone;
  return texts_ ? (*texts_)[slot] : kNone;
}

std::string TForm4::ProgramCopyPath() const { return programFolder_ + kProgramCopyName; }

void TForm4::EnableMainWindow(bool enabled) {
  // The owner is the main window; without one there is nothing to switch.
  if (HWND owner = GetWindow(hwnd(), GW_OWNER)) EnableWindow(owner, enabled);
}

void TForm4::StartProgramDownload(const std::string& newVersion) {
  Label1.SetCaption(Text(kNewVersionIs) + newVersion);
  pb1.SetPosition(0);
  Get1.Start(JoinUrl(access_.baseUrl, kProgramPath), ProgramCopyPath());
  Show();
}

void TForm4::FormShow() { EnableMainWindow(false); }
void TForm4::FormClose() { EnableMainWindow(true); }

bool TForm4::FormCloseQuery() {
  // Any answer but Yes keeps the window open and leaves the transfer alone.
  if (interaction().Message(hwnd(), Text(kAbortProcessQuestion), Text(kQuestionTitle),
                            MB_YESNO | MB_ICONQUESTION | ui::kOnTop) != IDYES)
    return false;
  // Enabled before this window goes, since Windows would otherwise pass activation to some other
  // window while the owner is disabled.
  EnableMainWindow(true);
  // The transfer is stopped before its partly written file is deleted.
  Get1.Abort();
  DeleteFileA(ProgramCopyPath().c_str());
  return true;
}

void TForm4::Get1Progress(std::uint64_t total, std::uint64_t received) {
  pb1.SetPosition(ProgressPercent(total, received));
  Label2.SetCaption(Text(kDownloadingPrefix) + std::to_string(received) + "/" + std::to_string(total) +
                    Text(kBytesSuffix));
}

bool TForm4::ProgramCopyIsAuthentic() {
  const std::string signature = SignaturePathOf(ProgramCopyPath());
  HttpDownload download;
  bool fetched = false;
  download.onDone = [&](const std::string&, std::uint64_t) { fetched = true; };
  download.StartAndWait(JoinUrl(access_.baseUrl, kProgramSignaturePath), signature);
  // Without a fetched signature the answer is no, and the copy is not even read.
  const bool authentic = fetched && FileSignatureMatches(ProgramCopyPath(), signature, access_.makerKey);
  // Removed whatever the result, so no old signature remains for a later download.
  DeleteFileA(signature.c_str());
  return authentic;
}

void TForm4::Get1DoneFile(const std::string&, std::uint64_t size) {
  if (size == 0) return;
  if (!ProgramCopyIsAuthentic()) {
    // Never started: the copy goes, the user hears why, and this program runs on.
    DeleteFileA(ProgramCopyPath().c_str());
    Label2.SetCaption(Text(kUpgradeNotVerified));
    interaction().Message(hwnd(), Text(kUpgradeNotVerified), Text(kErrorTitle), MB_OK | MB_ICONERROR | ui::kOnTop);
    // Called directly because hiding is not closing: this path skips the abort question but must
    // still enable the main window.
    FormClose();
    Hide();
    return;
  }
  Label2.SetCaption(Text(kFinishedDots));
  interaction().Message(hwnd(), Text(kProgramUpgraded), Text(kFinishedTitle), MB_OK | MB_ICONINFORMATION | ui::kOnTop);
  interaction().Launch(hwnd(), ui::ShellLaunch{"open", ProgramCopyPath(), {}, programFolder_, SW_SHOWNORMAL});
  // This process has to end so that the started copy can overwrite its executable; until then the
  // copy's writes fail and are retried.
  if (endProgram) endProgram(1);
  else ExitProcess(1);
}

}  // namespace norvane
