// The small questions the scanner asks the file system about one path. None of
// them throws or shows anything: a failure gives the neutral answer named below.
//
//   FilePresent        true when either
//                        - a find-first query on the path returns an entry that is
//                          not a folder and whose last-write time, in local time,
//                          fits an MS-DOS date (1980 to 2107), or
//                        - the file opens read-only and holds more than 10 bytes.
//                      Wildcards in the path match as wildcards.
//   FileSize           low 32 bits of the size as a signed number; 0 when the file
//                      cannot be opened.
//   FileSizeBySearch   size from the directory entry (any attributes); -1 when
//                      nothing is found.
//   FileMd5Text        MD5 text of the whole file, read in large blocks (through
//                      a read-only mapping where another handle locked a range);
//                      the empty-input digest when it cannot be read.
//   ReadFileMd5Text    the same, but empty when the file cannot be read: for
//                      callers that must not take an unreadable file for one
//                      that holds nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scan/file_presence.h"

namespace norvane {

// Asks the cheap attribute query first and takes the find-first query only
// where that could answer differently (wildcards, out-of-range time stamps,
// unusual errors). Same answers as FilePresentByBothArms.
bool FilePresent(const std::string& path);
// The two arms exactly as defined, without shortcuts; for tests and comparison.
bool FilePresentByBothArms(const std::string& path);

std::int32_t FileSize(const std::string& path);
std::int32_t FileSizeBySearch(const std::string& path);
std::string FileMd5Text(const std::string& path);
std::optional<std::string> ReadFileMd5Text(const std::string& path);

// FilePresent behind the FilePresence interface.
class SystemFilePresence : public FilePresence {
 public:
  bool IsPresent(const std::string& path) override { return FilePresent(path); }
};

}  // namespace norvane
