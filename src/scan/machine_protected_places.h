// The protected places of this machine (see scan/protected_places.h): its
// Windows, system and Program Files folders, its user profiles and the folder
// of the running program, gathered once per run.
#pragma once

#include <string>

#include "scan/protected_places.h"

namespace norvane {

ProtectedFolders QueryProtectedFolders();
const ProtectedPlaces& ThisMachineProtectedPlaces();

// The rules of ThisMachineProtectedPlaces, with a short (8.3) name also tried
// in its long form, so that "SVCHOS~1.EXE" is the same file as "svchost.exe".
bool IsProtectedFileHere(const std::string& path);
bool IsProtectedFolderHere(const std::string& path);

}  // namespace norvane
