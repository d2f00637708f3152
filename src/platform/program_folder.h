#pragma once

#include <string>

namespace norvane {

// Full path of the running executable.
std::string ExecutablePath();
// Folder of the running executable, ending with a backslash; every data file lives there.
std::string ProgramFolder();

}  // namespace norvane
