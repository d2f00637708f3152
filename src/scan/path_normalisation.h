// Path normalisation: turns the way autostart entries, services, process lists
// and the file inventory name a program (quoted, with arguments, with
// %windir%-style variables, relative to the system folders) into the path of a
// file that exists, or the empty text.
//
// The rules are pure; every question to the disk goes through a FilePresence,
// so a scan can hand in a remembering one and tests can hand in a table. Real
// folders come from QuerySystemFolders() in locations/system_folders.h.
#pragma once

#include <string>
#include <unordered_map>

#include "locations/system_folder_paths.h"
#include "scan/file_presence.h"

namespace norvane {

// Lower-cases the text and replaces, in this order and lower-casing again after
// each: "%systemroot%" and "%systemdir%" by the system folder (not the Windows
// folder), "%windir%" and "%winroot%" by the Windows folder; then removes every
// double quote. Inserted folders therefore end up lower case too.
std::string ExpandPathVariables(const std::string& text, const SystemFolders& folders);

// The path of a present file named by text, or empty. Tries, in order: the
// system folder + "\" + text, the Windows folder + "\" + text, the text itself;
// then, for a drive-letter text, the part from the drive letter on, shortened
// one character at a time from the end until some prefix is a present file.
// The answer is lower case apart from a system or Windows folder prefix that
// this function put in front, and carries no trailing spaces (the system
// ignores them, so "c:\x.exe " is found before "c:\x.exe"). Never throws.
std::string NormalisePath(const std::string& text, const SystemFolders& folders, FilePresence& presence);

// NormalisePath with its answers remembered, for one scan: the pattern search
// normalises every inventory line once per pattern record, and each line can
// cost dozens of presence tests.
class PathNormaliser {
 public:
  PathNormaliser(SystemFolders folders, FilePresence& presence)
      : folders_(std::move(folders)), presence_(presence) {}
  std::string Normalise(const std::string& text);
  const SystemFolders& Folders() const { return folders_; }

 private:
  SystemFolders folders_;
  FilePresence& presence_;
  std::unordered_map<std::string, std::string> answers_;
};

}  // namespace norvane
