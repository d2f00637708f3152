// The task page's work: the running programs that can be shown, and ending
// them (every process of the same program file name) with an optional delete
// of the program file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scan/file_presence.h"

namespace norvane {

// The program path of each running process whose path passes the presence
// test, in snapshot order; two processes of one program give two entries. A
// failed snapshot gives none.
std::vector<std::string> ListTaskPaths(FilePresence& presence);

// How long a delete waits for the ended processes to let go of their file.
inline constexpr unsigned kDeleteWaitMs = 3000;

// For each path, in order: ends every process whose program file name is the
// path's file name; then, with deleteFiles set and the file present, deletes
// it, retrying while the file is still in use (at most kDeleteWaitMs).
// deleteFailed is told of each file that stayed.
void EndTasks(const std::vector<std::string>& paths, bool deleteFiles, FilePresence& presence,
              const std::function<void(const std::string& path)>& deleteFailed);

}  // namespace norvane
