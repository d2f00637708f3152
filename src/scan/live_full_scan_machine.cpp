/*
 * Answers the full scan's questions with Windows calls and small helpers. Folder listings are
 * turned into entries that already carry size and stamp, so the walk needs no further call per
 * file for these. The listing method remembers a refused fast query for the object's lifetime.
 */
#include "scan/live_full_scan_machine.h"

#include <windows.h>

#include "platform/fixed_drives.h"
#include "platform/local_time_text.h"
#include "platform/unique_handle.h"
#include "scan/file_tests.h"

namespace norvane {

namespace {

FullScanEntry EntryOf(const WIN32_FIND_DATAA& data) {
  FullScanEntry entry;
  entry.name = data.cFileName;
  entry.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  entry.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  // The low 32 bits as a signed number, exactly what the size by search gives.
  entry.size = static_cast<std::int32_t>(data.nFileSizeLow);
  const auto time = [](const FILETIME& t) { return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  // The multiplier keeps the two times from being interchangeable, as they would be in a plain
  // sum. The result wraps at 64 bits and different folders may share it, so it is only a hint to
  // ask for the identity.
  entry.stamp = time(data.ftLastWriteTime) * 1000003u + time(data.ftCreationTime);
  return entry;
}

}  // namespace

std::vector<std::string> LiveFullScanMachine::FixedDrives() { return FixedDriveRoots(); }

bool LiveFullScanMachine::ListFolder(const std::string& folder, std::vector<FullScanEntry>& entries) {
  const std::string pattern = folder + "*";
  WIN32_FIND_DATAA data;
  UniqueFindHandle find;
  if (basicLargeFetch_) {
    // The basic level leaves out the short name, which the walk never reads.
    find.Reset(FindFirstFileExA(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH));
    // Only this error means the fast form is unsupported. Others, such as access denied, leave the
    // flag set, skip the plain query and return false below.
    if (!find && GetLastError() == ERROR_INVALID_PARAMETER) basicLargeFetch_ = false;
  }
  // Runs in the same call that cleared the flag, so the folder that revealed the refusal is still
  // listed.
  if (!basicLargeFetch_) find.Reset(FindFirstFileExA(pattern.c_str(), FindExInfoStandard, &data,
                                                     FindExSearchNameMatch, nullptr, 0));
  if (!find) return false;
  do {
    entries.push_back(EntryOf(data));
  } while (FindNextFileA(find.Get(), &data));
  // FindNextFileA returns false both at the end and on failure; only the error code tells them
  // apart, and it is read before find's destructor closes the handle.
  return GetLastError() == ERROR_NO_MORE_FILES;
}

// FILE_FLAG_BACKUP_SEMANTICS is required to open a folder at all. Without
// FILE_FLAG_OPEN_REPARSE_POINT the open follows links, so a linked path yields its target's
// identity and matches the target walked directly.
std::optional<FolderIdentity> LiveFullScanMachine::IdentityOf(const std::string& folder) {
  // No access rights asked: enough for the file information, and it opens
  // folders that deny reading.
  const UniqueFileHandle handle(CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle.Get(), &info)) return std::nullopt;
  FolderIdentity identity;
  identity.volumeSerial = info.dwVolumeSerialNumber;
  // Joins the halves of the index: high 1 and low 2 give 0x100000002.
  identity.fileIndex = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return identity;
}

std::int32_t LiveFullScanMachine::SizeBySearch(const std::string& path) { return FileSizeBySearch(path); }

std::optional<std::string> LiveFullScanMachine::FileMd5Text(const std::string& path) { return ReadFileMd5Text(path); }

std::string LiveFullScanMachine::TimeText() { return LongTimeText(); }

// The 64-bit counter avoids the wrap after about 49.7 days that GetTickCount has, so differences
// between readings stay valid.
std::uint64_t LiveFullScanMachine::NowMilliseconds() { return GetTickCount64(); }

}  // namespace norvane
