// The roots of the machine's fixed drives, which the full scan walks.
#pragma once

#include <string>
#include <vector>

namespace norvane {

// Each root as the system lists it ("C:\\"), in its order, keeping only those
// whose drive type is fixed. Under Wine the host's root is drive Z:, a fixed drive.
std::vector<std::string> FixedDriveRoots();

}  // namespace norvane
