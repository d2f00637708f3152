#include "scan/file_listing.h"

#include <windows.h>

#include <unordered_set>

#include "platform/unique_handle.h"
#include "scan/local_dos_time.h"
#include "base/path_text.h"

namespace norvane {

namespace {

bool IsFolder(const WIN32_FIND_DATAA& entry) { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// A path holding ";" (legal in names) is left out: the ";"-terminated listing
// could not tell it from two paths, and the scan would test its pieces, a
// relative one in whatever folder is current.
void AppendListed(std::string& listing, const std::string& path) {
  if (path.find(';') == std::string::npos) listing += path + ";";
}

// The name when it is plain ASCII; otherwise nothing.
std::optional<std::string> AsciiName(const wchar_t* name) {
  std::string ascii;
  for (; *name != L'\0'; ++name) {
    if (*name >= 0x80) return std::nullopt;
    ascii += static_cast<char>(*name);
  }
  return ascii;
}

}  // namespace

std::string WildcardListing(const std::string& path, const std::function<void()>& beforeEachEntry) {
  std::string pattern = path;
  const std::size_t mark = pattern.find("<>");
  if (mark != std::string::npos) pattern.replace(mark, 2, "*");
  const std::string folder = FolderOf(pattern);

  WIN32_FIND_DATAA entry;
  const UniqueFindHandle find(FindFirstFileA(pattern.c_str(), &entry));
  if (!find) return {};
  std::optional<std::uint32_t> time = LocalDosDateTime(entry.ftLastWriteTime);
  if (IsFolder(entry) || !time || *time == 0xFFFFFFFFu) return {};

  std::string listing;
  AppendListed(listing, folder + entry.cFileName);
  std::unordered_set<std::string> seen{entry.cFileName};
  for (;;) {
    if (beforeEachEntry) beforeEachEntry();
    // ERROR_NO_MORE_FILES ends the listing; any other failure ends it as well,
    // rather than reporting the previous entry again.
    if (!FindNextFileA(find.Get(), &entry)) break;
    if (!seen.insert(entry.cFileName).second) break;
    if (IsFolder(entry)) continue;
    time = LocalDosDateTime(entry.ftLastWriteTime);
    if (!time) continue;
    if (*time == 0xFFFFFFFFu) break;
    AppendListed(listing, folder + entry.cFileName);
  }
  return listing;
}

std::vector<FolderEntry> ListFolderEntries(const std::string& folder) {
  std::string pattern = folder;
  if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
  pattern += "*.*";

  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAA entry;
  const UniqueFindHandle find(FindFirstFileA(pattern.c_str(), &entry));
  if (!find) return entries;
  std::unordered_set<std::string> seen;
  do {
    if (!seen.insert(entry.cFileName).second) break;
    entries.push_back({entry.cFileName, IsFolder(entry)});
  } while (FindNextFileA(find.Get(), &entry));
  return entries;
}

std::optional<std::vector<std::string>> SystemFolderLister::NamesStartingWith(const std::string& folder,
                                                                            char first) {
  const std::string pattern = folder + first + "*";
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  const UniqueFindHandle find(FindFirstFileA(pattern.c_str(), &entry));
  if (!find) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_NO_MORE_FILES) return names;
    return std::nullopt;
  }
  // Only a listing the system ended itself is complete; any other end (an
  // error, or a name reported twice) leaves the answer to the exact test.
  std::unordered_set<std::string> seen;
  for (;;) {
    if (!seen.insert(entry.cFileName).second) return std::nullopt;
    names.emplace_back(entry.cFileName);
    if (entry.cAlternateFileName[0] != '\0') names.emplace_back(entry.cAlternateFileName);
    if (!FindNextFileA(find.Get(), &entry)) {
      if (GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
      return names;
    }
  }
}

std::optional<std::vector<ListedEntry>> SystemFolderEntryLister::ListFolder(const std::string& folder,
                                                                           std::size_t maxEntries) {
  // The folder is read as the ANSI functions read it, through the ANSI code page.
  const std::string pattern = folder + "*";
  const int length = MultiByteToWideChar(CP_ACP, 0, pattern.c_str(), -1, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring widePattern(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, pattern.c_str(), -1, widePattern.data(), length);

  std::vector<ListedEntry> entries;
  WIN32_FIND_DATAW entry;
  const UniqueFindHandle find(
      FindFirstFileExW(widePattern.c_str(), FindExInfoStandard, &entry, FindExSearchNameMatch, nullptr, 0));
  if (!find) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return entries;
    return std::nullopt;
  }
  // Only a listing the system ended itself is complete.
  std::unordered_set<std::wstring> seen;
  for (;;) {
    if (entries.size() == maxEntries || !seen.insert(entry.cFileName).second) return std::nullopt;
    ListedEntry listed;
    const auto longName = AsciiName(entry.cFileName);
    const auto shortName = AsciiName(entry.cAlternateFileName);
    listed.nonAscii = !longName || !shortName;
    if (longName) listed.longName = *longName;
    if (shortName) listed.shortName = *shortName;
    listed.isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    listed.timeFitsDos = FitsDosDateTime(entry.ftLastWriteTime);
    entries.push_back(std::move(listed));
    if (!FindNextFileW(find.Get(), &entry)) {
      if (GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
      return entries;
    }
  }
}

}  // namespace norvane
