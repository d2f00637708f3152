// Pieces shared by the fix tests under Wine: the recording sink and alerts of
// recording_remedy_sink.h, and the helper process that holds a file open so
// that it cannot be deleted (file_holder.h).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "file_holder.h"
#include "planted_machine.h"
#include "recording_remedy_sink.h"

namespace norvane::testing {

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace norvane::testing
