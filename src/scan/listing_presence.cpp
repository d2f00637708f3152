/*
 * Answers presence questions from cached folder listings when these prove a name absent, and from
 * the exact test otherwise. A listed name is never taken as proof of presence.
 */
#include "scan/listing_presence.h"

#include <cstring>

#include "base/path_text.h"

namespace norvane {

std::string ComparableName(const std::string& name) {
  std::string kept = name;
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '.')) kept.pop_back();
  for (const char c : kept) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e || std::strchr("\\/:*?\"<>|~", c) != nullptr) return {};
  }
  return ToLowerAscii(kept);
}

const ListingFilePresence::Names& ListingFilePresence::Listing(const std::string& folder, char first) {
  // "|" cannot occur in a Windows path, so it separates folder and letter clearly: "C:\Win\" with
  // 'N' gives "c:\win\|n".
  const std::string key = ToLowerAscii(folder) + '|' + ToLowerAscii(std::string(1, first));
  const auto found = listings_.find(key);
  if (found != listings_.end()) return found->second;
  Names names;
  if (const auto listed = lister_.NamesStartingWith(folder, first)) {
    names.emplace();
    for (const std::string& name : *listed) names->insert(ToLowerAscii(name));
  }
  // A failed listing is stored as an empty optional, so that folder and letter are not tried
  // again. References to map elements survive rehashing, which keeps the returned one valid.
  return listings_.emplace(key, std::move(names)).first->second;
}

bool ListingFilePresence::IsPresent(const std::string& path) {
  if (CannotNameFile(path)) return false;
  // Only plain drive-letter paths; relative, UNC and device forms go to the exact test.
  const bool driveLetterPath = path.size() > 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') &&
                               path[1] == ':' && path[2] == '\\';
  const std::size_t slash = path.rfind('\\');
  if (!driveLetterPath || path.find('/') != std::string::npos || HasWildcardCharacters(path)) {
    return exact_.IsPresent(path);
  }
  const std::string name = ComparableName(path.substr(slash + 1));
  if (name.empty() || name[0] == ' ' || name[0] == '.') return exact_.IsPresent(path);
  const Names& listing = Listing(path.substr(0, slash + 1), name[0]);
  // For "C:\Win\note.exe -x" the 'n' listing may hold "note.exe" but not "note.exe -x", so the
  // answer is false without an exact test. An empty optional proves nothing and falls through.
  if (listing && listing->count(name) == 0) return false;
  return exact_.IsPresent(path);
}

}  // namespace norvane
