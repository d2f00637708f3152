// A file time as the local MS-DOS date and time that the presence test and the
// wildcard listing judge entries by.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace norvane {

// Nothing when the time cannot be converted or lies outside 1980 to 2107.
std::optional<std::uint32_t> LocalDosDateTime(const FILETIME& utc);

// Converts, and the combined value is not -1.
inline bool FitsDosDateTime(const FILETIME& utc) {
  const auto dos = LocalDosDateTime(utc);
  return dos && *dos != 0xFFFFFFFFu;
}

}  // namespace norvane
