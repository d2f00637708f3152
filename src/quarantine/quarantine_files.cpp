#include "quarantine/quarantine_files.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/file_system.h"
#include "platform/unique_handle.h"

namespace norvane::quarantine_io {
namespace {

// ReadFile may return less than asked before the end; keep reading so that
// only the last block of the file is short.
bool ReadFull(HANDLE file, std::uint8_t* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    DWORD n = 0;
    if (!ReadFile(file, buffer + got, static_cast<DWORD>(size - got), &n, nullptr)) return false;
    if (n == 0) break;
    got += n;
  }
  return true;
}

bool WriteAll(HANDLE file, const std::uint8_t* data, std::size_t size) {
  DWORD written = 0;
  return size == 0 || (WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size);
}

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
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(prefix + found.cFileName);
  } while (FindNextFileA(find.Get(), &found));
  return files;
}

bool CreateFolderChain(const std::string& folder) {
  const std::string path = WithoutTrailingSeparators(folder);
  if (path.empty()) return false;
  if (FolderExists(path)) return true;
  const auto slash = path.find_last_of("\\/");
  // A drive ("C:") or server part that cannot be created just fails below.
  if (slash != std::string::npos && slash > 0) CreateFolderChain(path.substr(0, slash));
  return CreateFolder(path);
}

BlockCopyResult CopyFileInBlocks(const std::string& source, const std::string& destination,
                                 const BlockFilter& filter, const BetweenBlocks& between) {
  UniqueFileHandle in(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return BlockCopyResult::SourceUnreadable;
  UniqueFileHandle out(
      CreateFileA(destination.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return BlockCopyResult::DestinationUnwritable;

  BlockCopyResult result = BlockCopyResult::Copied;
  std::vector<std::uint8_t> transfer(kCopyTransferSize);
  for (;;) {
    std::size_t got = 0;
    if (!ReadFull(in.Get(), transfer.data(), transfer.size(), got)) {
      result = BlockCopyResult::SourceUnreadable;
      break;
    }
    // Block by block while the bytes are still in the processor's cache, so
    // that a filter which hashes and codes them passes over them once.
    for (std::size_t at = 0; at < got; at += kCopyBlockSize) {
      if (between) between();
      if (filter) filter(transfer.data() + at, std::min(kCopyBlockSize, got - at));
    }
    if (got == 0) break;
    if (!WriteAll(out.Get(), transfer.data(), got)) {
      result = BlockCopyResult::DestinationUnwritable;
      break;
    }
    if (got < transfer.size()) break;
  }
  if (result == BlockCopyResult::Copied && !FlushFileBuffers(out.Get())) result = BlockCopyResult::DestinationUnwritable;
  out.Reset();
  if (result != BlockCopyResult::Copied) RemoveFile(destination);
  return result;
}

bool PutFileInPlace(const std::string& source, const std::string& destination) {
  return MoveFileExA(source.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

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
  char date[128] = "";
  char time[128] = "";
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, sizeof date);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, sizeof time);
  return std::string(date) + ", " + time;
}

}  // namespace norvane::quarantine_io
