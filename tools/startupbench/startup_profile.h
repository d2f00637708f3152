// Where norvane.exe's start-up time goes: the same steps in this process, each
// timed on its own.
#pragma once

#include <string>

namespace norvane {

// Runs the start-up of a program whose folder (ending with a backslash) holds
// files.dat, shows the main window, and prints each step's time; then the
// lists of the system tools, each read on its own. Each step's best of rounds.
void PrintStartupProfile(const std::string& programFolder, int rounds);

}  // namespace norvane
