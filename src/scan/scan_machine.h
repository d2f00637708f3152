// What the quick scan asks of the machine it scans. The live implementation
// (scan/live_scan_machine.h) answers from the system with per-scan caches; the
// engine itself stays free of the system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/file_listing.h"
#include "scan/path_normalisation.h"

namespace norvane {

class ScanMachine {
 public:
  virtual ~ScanMachine() = default;

  // A scan starts: forget whatever was remembered for the previous one.
  virtual void BeginScan() {}

  // The Windows, system and Program Files folders of the section markers.
  virtual SystemFolders Folders() = 0;
  virtual std::string ExpandPlaceholders(const std::string& text) = 0;

  virtual bool FilePresent(const std::string& path) = 0;
  virtual bool FolderPresent(const std::string& path) = 0;
  virtual std::string FileMd5Text(const std::string& path) = 0;
  virtual std::int32_t FileSize(const std::string& path) = 0;
  // ";"-terminated paths matching a path whose last component holds "<>".
  virtual std::string WildcardListing(const std::string& pattern) = 0;
  // Every entry of a folder, "." and ".." included, in the system's order.
  virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;
  virtual std::string NormalisePath(const std::string& text) = 0;

  // The first running program whose path contains the fragment (ignoring
  // case), or empty.
  virtual std::string FindRunningProgram(const std::string& fragment) = 0;
  virtual void TerminateByFileName(const std::string& fileName) = 0;

  // Places no database record may make the scan touch (see
  // scan/protected_places.h): a protected file is reported but never ended or
  // cleaned, a protected folder is never walked.
  virtual bool IsProtectedFile(const std::string& path) = 0;
  virtual bool IsProtectedFolder(const std::string& path) = 0;

  // The current time in the system's long time format.
  virtual std::string TimeText() = 0;
};

}  // namespace norvane
