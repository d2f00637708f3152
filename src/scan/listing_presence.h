// A presence test for many names in few folders. Path normalisation shortens a
// command line one character at a time and tests every prefix; nearly all of
// them are names in the same folder that do not exist, and under Wine each
// such question costs hundreds of microseconds. ListingFilePresence lists the
// folder once per first letter and answers "absent" itself when no listed
// name can be the one asked for; any other question goes to the exact test.
// For one scan: listings are kept until the object is dropped.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "scan/file_presence.h"

namespace norvane {

class FolderLister {
 public:
  virtual ~FolderLister() = default;
  // The long and short names of the entries of folder (which ends with a
  // backslash) whose name starts with first, in either case. An empty list
  // when nothing matches or the folder does not exist; nothing when the
  // folder could not be listed for any other reason.
  virtual std::optional<std::vector<std::string>> NamesStartingWith(const std::string& folder, char first) = 0;
};

class ListingFilePresence : public FilePresence {
 public:
  ListingFilePresence(FolderLister& lister, FilePresence& exact) : lister_(lister), exact_(exact) {}
  bool IsPresent(const std::string& path) override;

 private:
  using Names = std::optional<std::unordered_set<std::string>>;
  const Names& Listing(const std::string& folder, char first);

  FolderLister& lister_;
  FilePresence& exact_;
  std::unordered_map<std::string, Names> listings_;
};

// The part of a file name that the system compares: without the trailing
// spaces and dots it ignores. Empty when the name is not made only of
// printable ASCII characters allowed in names, or when it holds "~" (a short
// name may stand for a longer one): such names are never judged by a listing.
std::string ComparableName(const std::string& name);

}  // namespace norvane
