// The quick scan's file presence test, answered from one listing of each
// folder. Nearly every path a scan asks about is missing, and under Wine a
// missing-file query costs 26 to 190 microseconds (milliseconds in a folder of
// thousands of entries), while listing a folder costs about 8 microseconds an
// entry. So the first question about a folder lists it whole, and later
// questions about its names are answered from that listing: the name held
// under its long or short name, compared as the system compares names, and
// the entry's attributes and time decide as the two arms of the exact test do.
//
// The exact test still answers whatever a listing cannot: wildcard, relative,
// UNC and over-long paths, names the system rewrites (device names, leading
// spaces, characters outside printable ASCII), files whose time does not fit
// an MS-DOS date (only opening them can tell), and folders that cannot be
// listed or hold more entries than the bound.
//
// A listing is a picture of the folder when it was taken. The scan keeps it
// for the scan; call DoubtListedFiles whenever the scan did something that can
// remove files, such as ending a process (its delete-on-close files go with
// it), or Forget to list every folder again.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "scan/file_presence.h"

namespace norvane {

struct ListedEntry {
  std::string longName;
  std::string shortName;  // empty when the system keeps none
  bool isFolder = false;
  // The last-write time in local time fits an MS-DOS date (1980 to 2107).
  bool timeFitsDos = false;
  // The name (long or short) holds a character outside ASCII: the system may
  // match it to an ASCII name by its own case rules, so a miss in this folder
  // is never trusted.
  bool nonAscii = false;
};

class FolderEntryLister {
 public:
  virtual ~FolderEntryLister() = default;
  // Every entry of folder (which ends with a backslash). An empty list when
  // the folder does not exist; nothing when it could not be listed, or holds
  // more than maxEntries entries.
  virtual std::optional<std::vector<ListedEntry>> ListFolder(const std::string& folder, std::size_t maxEntries) = 0;
};

class FolderListingPresence : public FilePresence {
 public:
  // Folders of more entries than this are left to the exact test. Under Wine
  // a listing costs as much as 20 to 70 missing-file queries in the same
  // folder, whatever its size (both read the whole folder); the bound keeps
  // a listing no question pays back (a folder asked about once) below about
  // a sixth of a second.
  static constexpr std::size_t kDefaultMaxEntries = 20000;

  FolderListingPresence(FolderEntryLister& lister, FilePresence& exact,
                        std::size_t maxEntries = kDefaultMaxEntries)
      : lister_(lister), exact_(exact), maxEntries_(maxEntries) {}

  bool IsPresent(const std::string& path) override;
  // Drops every listing; the next question about a folder lists it again.
  void Forget() { listings_.clear(); }
  // Files may have gone since the listings were taken, none can have come:
  // a name that an earlier listing holds as a file is asked of the exact test
  // from now on, while its misses still stand. Cheaper than Forget when few
  // questions find a file, as in a scan, where nearly every name is missing
  // and listing a large folder again costs milliseconds.
  void DoubtListedFiles() { ++doubtedUpTo_; }

  // Listings taken so far and the time they took (benchmarks).
  int ListingsTaken() const { return listingsTaken_; }
  std::chrono::steady_clock::duration ListingTime() const { return listingTime_; }

 private:
  // AskExact: a file whose time does not fit (only opening it can tell), or a
  // name that two entries share.
  enum class Kind { Folder, File, AskExact };
  struct Listing {
    bool listed = false;  // false: the folder could not be listed
    int takenAfter = 0;   // the DoubtListedFiles calls before it was taken
    bool trustMisses = true;
    std::unordered_map<std::string, Kind> byName;  // lower-case long and short names
  };
  const Listing& ListingOf(const std::string& folder);

  FolderEntryLister& lister_;
  FilePresence& exact_;
  const std::size_t maxEntries_;
  std::unordered_map<std::string, Listing> listings_;
  int listingsTaken_ = 0;
  int doubtedUpTo_ = 0;
  std::chrono::steady_clock::duration listingTime_{};
};

// The last component of path as the system compares it: without the trailing
// spaces and dots it drops, in lower case. Empty when a listing cannot judge
// it: characters outside printable ASCII or that no name may hold, a leading
// space, "." or "..", or a device name (CON, NUL, COM1, ...) that the system
// finds in every folder.
std::string ListingComparableName(const std::string& name);

}  // namespace norvane
