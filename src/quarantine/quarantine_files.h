// The file work of the quarantine store, on the Win32 A functions so that ANSI
// paths reach the system unchanged.
#pragma once

#include <string>
#include <vector>

#include "quarantine/block_copy.h"

// A namespace of their own: names this plain would clash with other areas'.
namespace norvane::quarantine_io {

// One level; true when the folder exists afterwards.
bool CreateFolder(const std::string& folder);
// True when the file is gone afterwards, also when there was none.
bool RemoveFile(const std::string& path);

// Full paths of the files (not folders) in folder, one level; empty when the
// folder cannot be listed.
std::vector<std::string> FilesIn(const std::string& folder);

// Creates the folder and every missing folder above it. True when the folder
// exists afterwards.
bool CreateFolderChain(const std::string& folder);

// Puts source in place of destination in one step, replacing an existing file.
bool PutFileInPlace(const std::string& source, const std::string& destination);

// Deletes a file, trying again a bounded number of times while it stays (a
// program may still hold it briefly). True when the file is gone.
bool DeleteFileWithRetries(const std::string& path, int attempts, unsigned delayMilliseconds,
                           const BetweenBlocks& between);

// The local date in the user's short date format, ", ", the local time in the
// user's long time format.
std::string LocalDateTimeText();

}  // namespace norvane::quarantine_io
