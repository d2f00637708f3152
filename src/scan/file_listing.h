// Listings of a folder's entries. Both loops end on any input: they stop when
// the system reports no more entries or fails for any other reason, and stop
// as well if it ever reports a name a second time.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scan/folder_listing_presence.h"
#include "scan/listing_presence.h"

namespace norvane {

// The wildcard listing: the first "<>" of path becomes "*"; the files matching
// that pattern (by the system's wildcard rules, short names included) are
// written as folder part + name + ";" each. Folders are skipped; an entry whose
// last-write time does not fit an MS-DOS date is skipped, except that the very
// first match being a folder or having such a time makes the whole listing
// empty. beforeEachEntry runs before every entry after the first, so the caller
// can process pending window messages; it may be empty.
std::string WildcardListing(const std::string& path, const std::function<void()>& beforeEachEntry = {});

// The entries of a folder in the order the file system returns them, matched
// against "*.*" with every attribute allowed; "." and ".." included as the
// system reports them. folder may or may not end with a backslash.
struct FolderEntry {
  std::string name;
  bool isFolder = false;
};
std::vector<FolderEntry> ListFolderEntries(const std::string& folder);

// The system's answer for ListingFilePresence: one find-first query for
// folder + first + "*", long and short names of every entry.
class SystemFolderLister : public FolderLister {
 public:
  std::optional<std::vector<std::string>> NamesStartingWith(const std::string& folder, char first) override;
};

// The system's answer for FolderListingPresence: one find-first query for
// folder + "*". Listed through the wide functions, so that a name the ANSI
// code page cannot hold is seen as such and not as its nearest ANSI spelling,
// which the system would not find under that spelling.
class SystemFolderEntryLister : public FolderEntryLister {
 public:
  std::optional<std::vector<ListedEntry>> ListFolder(const std::string& folder, std::size_t maxEntries) override;
};

}  // namespace norvane
