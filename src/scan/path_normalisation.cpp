#include "scan/path_normalisation.h"

#include <exception>

#include "base/path_text.h"

namespace norvane {

std::string ExpandPathVariables(const std::string& text, const SystemFolders& folders) {
  std::string t = ReplaceAll(ToLowerAscii(text), "%systemroot%", folders.system);
  t = ReplaceAll(ToLowerAscii(t), "%systemdir%", folders.system);
  t = ReplaceAll(ToLowerAscii(t), "%windir%", folders.windows);
  t = ReplaceAll(ToLowerAscii(t), "%winroot%", folders.windows);
  return RemoveAll(ToLowerAscii(t), "\"");
}

namespace {

// The system drops trailing spaces from a path, so a command line shortened to
// "c:\x.exe " already names the file; the answer is given without them, as the
// file's name has none and callers compare and match its file name.
std::string Normalise(const std::string& text, const SystemFolders& folders, FilePresence& presence) {
  std::string t = ExpandPathVariables(text, folders);
  // Each round drops one character; a round can only grow the text again when
  // a system folder's own name holds a variable, so this bound is never
  // reached on a real machine but ends the loop on any input.
  std::size_t roundsLeft = t.size() + 1;
  for (;;) {
    const std::string inSystem = folders.system + "\\" + t;
    if (presence.IsPresent(inSystem)) t = inSystem;
    const std::string inWindows = folders.windows + "\\" + t;
    if (presence.IsPresent(inWindows)) t = inWindows;
    if (presence.IsPresent(t)) return TrimTrailingSpaces(t);

    const std::size_t driveColon = t.find(":\\");
    if (driveColon == std::string::npos || roundsLeft-- == 0) return {};
    const std::size_t driveLetter = driveColon == 0 ? 0 : driveColon - 1;
    // When the text already starts at its drive letter it was tested just above.
    if (driveLetter > 0) {
      const std::string fromDrive = t.substr(driveLetter);
      if (presence.IsPresent(fromDrive)) return TrimTrailingSpaces(fromDrive);
      t = fromDrive;
    }
    t.pop_back();
    t = ExpandPathVariables(t, folders);
  }
}

}  // namespace

std::string NormalisePath(const std::string& text, const SystemFolders& folders, FilePresence& presence) {
  try {
    return Normalise(text, folders, presence);
  } catch (const std::exception&) {
    return {};
  }
}

std::string PathNormaliser::Normalise(const std::string& text) {
  const auto found = answers_.find(text);
  if (found != answers_.end()) return found->second;
  std::string path = NormalisePath(text, folders_, presence_);
  answers_.emplace(text, path);
  return path;
}

}  // namespace norvane
