// The log upload's work: "SendLog.txt" written in the program folder, then
// posted to the update server's "/uploads.php" as the multipart form the
// server reads. Asking, the offer flag and the boxes belong to the caller.
#pragma once

#include <string>

namespace norvane {

class FileInventory;
class InfectedSummary;

inline constexpr const char* kSendLogFileName = "SendLog.txt";

// False, with reason in a few words, when the file cannot be written (nothing is
// sent then) or the post fails. The summary's lines stay merged in the inventory.
bool UploadLog(const std::string& programFolder, const std::string& server, FileInventory& inventory,
               const InfectedSummary& summary, std::string& reason);

// The user logged on to Windows; empty when it cannot be obtained.
std::string LoggedOnUserName();

}  // namespace norvane
