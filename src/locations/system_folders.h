// The Windows, system and Program Files folders that the database's section
// markers and path normalisation refer to. Each function asks the system
// afresh; a scan queries them once with QuerySystemFolders and keeps the result.
#pragma once

#include <string>

#include "locations/system_folder_paths.h"

namespace norvane {

// GetWindowsDirectoryA / GetSystemDirectoryA in the system's case, without a
// trailing backslash.
std::string WindowsFolder();
std::string SystemFolder();
// "ProgramFilesDir" under HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion;
// empty when the key cannot be opened or the value is missing or not a string.
std::string ProgramFilesFolder();

SystemFolders QuerySystemFolders();

}  // namespace norvane
