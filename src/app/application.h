#pragma once

namespace norvane {

// The whole run of norvane.exe; returns the process exit code.
int RunApplication(int argc, char** argv);

}  // namespace norvane
