// The plain questions about one path that the engines ask the file system: is
// a file there, is a folder there, how big is a file. None of them throws; a
// path that cannot be asked about is neither a file nor a folder.
#pragma once

#include <cstdint>
#include <string>

namespace norvane {

// Something is there and it is not a folder.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// The size recorded for the file; -1 when there is no file (or a folder).
std::int64_t FileSizeOf(const std::string& path);

}  // namespace norvane
