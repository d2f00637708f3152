// The places a database can never make the program touch: the files Windows
// cannot run without, this program's own files, and the folders whose walk
// would turn a whole system or profile into alerts. A hit on a protected file
// is still reported, but it is never ended, deleted or cleaned; a folder
// record naming a protected folder is not walked.
//
// The rules are pure text rules over the folders of one machine, which the
// caller gathers (scan/machine_protected_places.h does it for this machine).
//
//   ProtectedPlaces places(folders);
//   places.IsProtectedFile("C:\\Windows\\System32\\svchost.exe")   // true
//   places.IsProtectedFolder("C:\\Windows\\System32\\")            // true
//   places.IsProtectedFolder("C:\\")                               // true: a drive root
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace norvane {

// The file names protected in the Windows folder, System32 and SysWOW64.
extern const char* const kProtectedSystemFileNames[];
extern const std::size_t kProtectedSystemFileNameCount;
bool IsProtectedSystemFileName(const std::string& fileName);

struct ProtectedFolders {
  std::string windows;                    // the Windows folder
  std::string system;                     // the system folder as the system reports it
  std::vector<std::string> programFiles;  // every Program Files folder of the machine
  std::vector<std::string> profiles;      // the user profile folders themselves
  std::string programFolder;              // this program's own folder
};

class ProtectedPlaces {
 public:
  ProtectedPlaces() = default;
  explicit ProtectedPlaces(const ProtectedFolders& folders);

  // One of the system files in the Windows folder, System32 or SysWOW64, or
  // any file inside this program's folder.
  bool IsProtectedFile(const std::string& path) const;
  // A drive root, the Windows folder, System32, SysWOW64, a Program Files
  // folder, a profile folder, this program's folder, or a parent of one.
  bool IsProtectedFolder(const std::string& path) const;

 private:
  std::unordered_set<std::string> files_;
  std::unordered_set<std::string> folders_;
  std::string programFolder_;
};

// The form in which two spellings of one path compare equal: lower case,
// "/" as "\", repeated backslashes as one, "." and ".." resolved, the trailing
// dots and spaces that Windows drops from each component dropped, no trailing
// backslash. A drive root becomes "c:".
std::string ComparablePath(const std::string& path);

}  // namespace norvane
