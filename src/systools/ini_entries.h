// The startup lines of "System.ini" and "Win.ini" in the Windows folder:
// reading them and switching one off or on by rewriting the file.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "systools/ini_lines.h"

namespace norvane {

inline constexpr const char* kSystemIni = "System.ini";
inline constexpr const char* kWinIni = "Win.ini";

class IniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The Windows folder + "\" + file, or nothing when the system does not name
// its Windows folder.
std::optional<std::string> WindowsIniPath(const std::string& file);

// The startup lines of the file at path. A file that cannot be read is an
// IniFileError.
std::vector<IniStartupLine> ScanIniFile(const std::string& path);

// Rewrites the file at path with every line normalised and oldLine replaced by
// newLine. The new text is written to path + ".new" first and replaces the
// file only once it is complete; on a failure the file keeps its old text
// (and a ".new" file may stay behind). Errors are IniFileError.
void ChangeIniLine(const std::string& path, const std::string& oldLine, const std::string& newLine);

}  // namespace norvane
