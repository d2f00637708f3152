// Which Windows versions the program refuses to run on.
#pragma once

#include <string>

namespace norvane {

// True for the names of Windows 95, 98, Millennium and 2000: the name contains
// "95", "98", "Millennium" or "2000", in any letter case. An empty name passes.
bool IsUnsupportedSystem(const std::string& systemName);

}  // namespace norvane
