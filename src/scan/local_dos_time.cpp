/*
 * Shifts a UTC file time to local time, splits it into calendar fields and packs them, giving
 * nothing when a step fails.
 */
#include "scan/local_dos_time.h"

#include "scan/file_presence.h"

namespace norvane {

std::optional<std::uint32_t> LocalDosDateTime(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return std::nullopt;
  return DosDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

}  // namespace norvane
