/*
 * Filters a process snapshot down to the entries whose program file is present, searches such a
 * filtered list by path fragment or by digest, and compares program names for ending processes.
 */
#include "scan/process_list.h"

#include "base/path_text.h"

namespace norvane {

ProcessList PresentPrograms(const ProcessList& entries, FilePresence& presence) {
  ProcessList present;
  for (const ProcessEntry& entry : entries) {
    if (presence.IsPresent(entry.path)) present.push_back(entry);
  }
  return present;
}

std::string FindProgramIn(const ProcessList& presentEntries, const std::string& fragment, const std::string& md5,
                          const std::function<std::string(const std::string& path)>& md5Of) {
  if (!fragment.empty()) {
    const std::string lowered = ToLowerAscii(fragment);
    for (const ProcessEntry& entry : presentEntries) {
      if (ToLowerAscii(entry.path).find(lowered) != std::string::npos) return entry.path;
    }
    // A fragment that matches nothing ends the search here; the digest is not tried as a second
    // chance.
    return {};
  }
  if (!md5.empty()) {
    // Digests are asked for in list order, and not past the first match.
    for (const ProcessEntry& entry : presentEntries) {
      if (md5Of(entry.path) == md5) return entry.path;
    }
  }
  return {};
}

bool ProcessNameMatches(const std::string& exeName, const std::string& fileName) {
  return EqualsIgnoringCase(FileNameOf(exeName), fileName) || EqualsIgnoringCase(exeName, fileName);
}

}  // namespace norvane
