// The Windows, system and Program Files folders as one value: the database's
// section markers and path normalisation read them. Free of Windows calls; the
// live values come from QuerySystemFolders() in locations/system_folders.h.
#pragma once

#include <string>

namespace norvane {

// The Windows, system and Program Files folders, without trailing backslash.
struct SystemFolders {
  std::string windows;
  std::string system;
  std::string programFiles;
};

}  // namespace norvane
