/*
 * Thin wrappers over Win32 file calls that report success as a bool. The creating and deleting
 * ones judge by the state afterwards as well as by the call's own result, so a folder already
 * there or a file already gone counts as success.
 */
#include "quarantine/quarantine_files.h"

#include <windows.h>

#include <vector>

#include "platform/file_system.h"
#include "platform/unique_handle.h"

namespace norvane::quarantine_io {
namespace {

std::string WithoutTrailingSeparators(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

}  // namespace

bool CreateFolder(const std::string& folder) {
  return CreateDirectoryA(folder.c_str(), nullptr) || FolderExists(folder);
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) || !FileExists(path); }

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  const std::string prefix = WithoutTrailingSeparators(folder) + "\\";
  WIN32_FIND_DATAA found;
  UniqueFindHandle find(FindFirstFileA((prefix + "*").c_str(), &found));
  if (!find) return files;
  // FindFirstFileA has already filled found with the first entry, so it is handled before asking
  // for the next.
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(prefix + found.cFileName);
  } while (FindNextFileA(find.Get(), &found));
  return files;
}

// Calls itself for the parent until it meets a folder that exists, then creates downwards. For
// "C:\a\b" with only "C:\a" there, one inner call returns at once and "b" is created.
bool CreateFolderChain(const std::string& folder) {
  const std::string path = WithoutTrailingSeparators(folder);
  if (path.empty()) return false;
  if (FolderExists(path)) return true;
  const auto slash = path.find_last_of("\\/");
  // A drive ("C:") or server part that cannot be created just fails below.
  if (slash != std::string::npos && slash > 0) CreateFolderChain(path.substr(0, slash));
  return CreateFolder(path);
}

bool PutFileInPlace(const std::string& source, const std::string& destination) {
  return MoveFileExA(source.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// With 3 attempts there are at most 2 pauses, each preceded by between; with 0 nothing is deleted
// and only the file's absence is reported.
bool DeleteFileWithRetries(const std::string& path, int attempts, unsigned delayMilliseconds,
                           const BetweenBlocks& between) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) {
      if (between) between();
      Sleep(delayMilliseconds);
    }
    if (RemoveFile(path)) return true;
  }
  return !FileExists(path);
}

std::string LocalDateTimeText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Both buffers start empty, so a failed format call leaves its part blank.
  char date[128] = "";
  char time[128] = "";
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, sizeof date);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, sizeof time);
  return std::string(date) + ", " + time;
}

}  // namespace norvane::quarantine_io
