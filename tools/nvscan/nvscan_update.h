// nvscan --update: the database side of the update check, with no questions, for
// scheduled use. It never upgrades the program.
#pragma once

#include <cstdio>
#include <string>

namespace norvane {

// Brings files.dat in programFolder up to the server's list (norvane.ini there
// names the server and the key) and prints one line of what it did. Exit 0 when
// the database is current afterwards; 2 with the reason when the list could not
// be fetched or read, the program must be upgraded first, or the download failed
// (the old database is then kept).
int UpdateDatabase(const std::string& programFolder, std::FILE* out, std::FILE* err);

}  // namespace norvane
