/*
 * Saves the log text in the program folder, then posts that same text from memory as a form, so a
 * failed save ends the run before anything is sent.
 */
#include "update/log_upload.h"

#include <windows.h>

#include <random>

#include "platform/atomic_file.h"
#include "update/http_post.h"
#include "update/log_upload_form.h"

namespace norvane {

std::string LoggedOnUserName() {
  // Holds the longest Windows user name, 256 characters, and its terminator; a failed call gives
  // an empty name, leaving just the number in the upload's name.
  char name[257] = {};
  DWORD size = sizeof name;
  return GetUserNameA(name, &size) ? std::string(name) : std::string();
}

bool UploadLog(const std::string& programFolder, const std::string& server, FileInventory& inventory,
               const InfectedSummary& summary, std::string& reason) {
  const std::string content = SendLogText(inventory, summary);
  try {
    WriteFileAtomically(programFolder + kSendLogFileName, content);
  } catch (const AtomicWriteError& e) {
    reason = e.what();
    return false;
  }
  std::random_device random;
  const int number = std::uniform_int_distribution<int>(0, 9999)(random);
  const std::string body = LogUploadBody(UploadFileName(LoggedOnUserName(), number), content);
  return HttpPost(server + kUploadPath, kUploadContentType, body, reason);
}

}  // namespace norvane
