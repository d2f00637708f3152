/*
 * Answers whether a file is present by looking its name up in a remembered listing of its folder,
 * and hands the question to the exact test where the listing cannot decide. IsPresent first
 * filters out paths whose text rules a listing out, then splits the rest into folder and
 * comparable name. ListingOf takes each folder's listing on first use and keeps it until Forget,
 * so later questions about that folder need no new listing.
 */
#include "scan/folder_listing_presence.h"

#include <cstring>

#include "base/path_text.h"

namespace norvane {

namespace {

// Longer paths are near the ANSI functions' limit, where the exact query
// fails although the folder can still be listed.
constexpr std::size_t kLongestListedPath = 240;

// Expects lower case. The extension and the spaces before it are cut first, so "nul .txt" is
// judged as "nul"; "com1" matches, while "com10" has five characters and does not.
bool IsDeviceName(const std::string& lowerName) {
  std::string base = lowerName.substr(0, lowerName.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "con" || base == "prn" || base == "aux" || base == "nul" || base == "conin$" || base == "conout$") {
    return true;
  }
  return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
         base[3] >= '0' && base[3] <= '9';
}

bool IsDriveLetterPath(const std::string& path) {
  if (path.size() <= 3) return false;
  const char drive = static_cast<char>(path[0] | 0x20);
  return drive >= 'a' && drive <= 'z' && path[1] == ':' && path[2] == '\\';
}

}  // namespace

std::string ListingComparableName(const std::string& name) {
  std::string kept = name;
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '.')) kept.pop_back();
  if (kept.empty() || kept[0] == ' ') return {};
  for (const char c : kept) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e || std::strchr("\\/:*?\"<>|", c) != nullptr) return {};
  }
  kept = ToLowerAscii(kept);
  if (IsDeviceName(kept)) return {};
  return kept;
}

// A failed listing is stored too, with listed false, so the folder is not tried again on each
// question. The reference stays valid while other folders are added, because unordered_map does
// not move its elements, but Forget ends it.
const FolderListingPresence::Listing& FolderListingPresence::ListingOf(const std::string& folder) {
  const std::string key = ToLowerAscii(folder);
  const auto found = listings_.find(key);
  if (found != listings_.end()) return found->second;

  const auto start = std::chrono::steady_clock::now();
  Listing listing;
  listing.takenAfter = doubtedUpTo_;
  if (const auto entries = lister_.ListFolder(folder, maxEntries_)) {
    listing.listed = true;
    const auto add = [&listing](const std::string& name, Kind kind) {
      if (name.empty()) return;
      // When the name is already there, emplace changes nothing and at points to the earlier
      // entry, so two entries of the same kind keep that kind.
      const auto [at, added] = listing.byName.emplace(ToLowerAscii(name), kind);
      // Two entries under one name (a case-sensitive folder, or a short name
      // that is another entry's long name): which one the system picks is its
      // own business.
      if (!added && at->second != kind) at->second = Kind::AskExact;
    };
    const auto kindOf = [](const ListedEntry& entry) {
      return entry.isFolder ? Kind::Folder : entry.timeFitsDos ? Kind::File : Kind::AskExact;
    };
    // Long names first: a short name never hides a long one.
    for (const ListedEntry& entry : *entries) {
      if (entry.nonAscii) listing.trustMisses = false;
      add(entry.longName, kindOf(entry));
    }
    for (const ListedEntry& entry : *entries) {
      if (ToLowerAscii(entry.shortName) != ToLowerAscii(entry.longName)) add(entry.shortName, kindOf(entry));
    }
  }
  ++listingsTaken_;
  listingTime_ += std::chrono::steady_clock::now() - start;
  return listings_.emplace(key, std::move(listing)).first->second;
}

bool FolderListingPresence::IsPresent(const std::string& path) {
  if (CannotNameFile(path)) return false;
  if (!IsDriveLetterPath(path) || path.size() > kLongestListedPath || path.find('/') != std::string::npos ||
      HasWildcardCharacters(path)) {
    return exact_.IsPresent(path);
  }
  // A backslash is certain to be found, since IsDriveLetterPath required one at index 2.
  const std::size_t slash = path.rfind('\\');
  const std::string name = ListingComparableName(path.substr(slash + 1));
  if (name.empty()) return exact_.IsPresent(path);

  const Listing& listing = ListingOf(path.substr(0, slash + 1));
  if (!listing.listed) return exact_.IsPresent(path);
  const auto entry = listing.byName.find(name);
  if (entry == listing.byName.end()) return listing.trustMisses ? false : exact_.IsPresent(path);
  switch (entry->second) {
    case Kind::Folder:
      return false;  // no file, and it does not open as one
    case Kind::File:
      // A listing taken at count 0 stops vouching for its files once DoubtListedFiles raises the
      // count to 1. Folder hits and trusted misses are still answered from it.
      if (listing.takenAfter == doubtedUpTo_) return true;
      break;
    case Kind::AskExact:
      break;
  }
  return exact_.IsPresent(path);
}

}  // namespace norvane
