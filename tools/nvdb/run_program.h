// Runs another program with its arguments passed as they are, never through a
// shell, so that no path or text can change what is run.
#pragma once

#include <string>
#include <vector>

namespace nvdb {

// The program's exit code, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& command);

}  // namespace nvdb
