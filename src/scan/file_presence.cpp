/*
 * Remembers presence answers by path text, and holds the pure text and date rules that spare or
 * interpret a disk query.
 */
#include "scan/file_presence.h"

namespace norvane {

bool MemoFilePresence::IsPresent(const std::string& path) {
  const auto found = answers_.find(path);
  if (found != answers_.end()) return found->second;
  const bool present = inner_.IsPresent(path);
  answers_.emplace(path, present);
  return present;
}

bool HasWildcardCharacters(const std::string& path) {
  return path.find_first_of("*?<>\"") != std::string::npos;
}

bool CannotNameFile(const std::string& path) {
  if (path.empty()) return true;
  if (path.compare(0, 2, "\\\\") == 0) return false;
  // The search starts at index 2 to pass over the drive's own colon: C:\a:b\c is refused, C:\a:b
  // is not.
  const std::size_t colon = path.find(':', 2);
  if (colon == std::string::npos) return false;
  return path.find_first_of("\\/", colon + 1) != std::string::npos;
}

std::optional<std::uint32_t> DosDateTime(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980 || year > 2107) return std::nullopt;
  // 2000-01-01 gives 20 << 9 | 1 << 5 | 1 = 0x2821. Only the year is checked, so the caller must
  // pass the other fields in range.
  const std::uint32_t date = static_cast<std::uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  const std::uint32_t time = static_cast<std::uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

}  // namespace norvane
