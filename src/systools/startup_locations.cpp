/*
 * Translates location codes into registry paths and raw registry data into display text. Nothing
 * here opens a key; the functions work on their arguments and on fixed tables. A code is read by
 * the marks it contains, so "HKLM_S_B" means the local machine root, the services pair and the
 * backup twin, which together give "RunServices_Bak".
 */
#include "systools/startup_locations.h"

#include <cstdint>

namespace norvane {
namespace {

// The registry's value types (winnt.h), here without <windows.h>.
enum : unsigned long {
  kRegSz = 1, kRegExpandSz = 2, kRegDword = 4, kRegDwordBigEndian = 5, kRegMultiSz = 7, kRegQword = 11,
};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Without a zero, find returns npos and substr keeps the whole text.
std::string UpToZero(const std::string& data) { return data.substr(0, data.find('\0')); }

// Puts the most significant byte first, which in little-endian data is the last one. The bytes 01
// 02 00 00 give 513 in little-endian order and 16908288 in big-endian order. More than 8 bytes
// would push the top ones out; the callers pass 4 or 8.
std::uint64_t Number(const std::string& data, bool bigEndian) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const std::size_t byte = bigEndian ? i : data.size() - 1 - i;
    value = (value << 8) | static_cast<unsigned char>(data[byte]);
  }
  return value;
}

std::string Hex(const std::string& data) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  // The unsigned type matters: a signed byte such as FF would shift to a negative index into
  // digits.
  for (unsigned char c : data) {
    if (!text.empty()) text.push_back(' ');
    text.push_back(digits[c >> 4]);
    text.push_back(digits[c & 15]);
  }
  return text;
}

// Empty strings are skipped, so the closing double zero adds no blank: "a", zero, "bc", zero, zero
// becomes "a bc". A last string without its zero is still taken.
std::string JoinedStrings(const std::string& data) {
  std::string text;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\0', start);
    if (end == std::string::npos) end = data.size();
    if (end > start) {
      if (!text.empty()) text.push_back(' ');
      text.append(data, start, end - start);
    }
    start = end + 1;
  }
  return text;
}

}  // namespace

const std::vector<std::string>& RegistryStartupCodes() {
  static const std::vector<std::string> codes = {"HKCU", "HKCU_B", "HKCU_S", "HKCU_S_B",
                                                 "HKLM", "HKLM_B", "HKLM_S", "HKLM_S_B"};
  return codes;
}

const std::vector<std::string>& StartupFolderCodes() {
  static const std::vector<std::string> codes = {"CU", "LM"};
  return codes;
}

bool CodeIsCurrentUser(const std::string& code) { return Contains(code, "HKCU"); }
bool CodeIsServicesPair(const std::string& code) { return Contains(code, "_S"); }
bool CodeIsBackup(const std::string& code) { return Contains(code, "_B"); }

std::string StartupKeyPath(bool servicesPair, bool backup) {
  std::string path = "Software\\Microsoft\\Windows\\CurrentVersion\\";
  path += servicesPair ? "RunServices" : "Run";
  if (backup) path += "_Bak";
  return path;
}

std::string StartupKeyPathForCode(const std::string& code) {
  return StartupKeyPath(CodeIsServicesPair(code), CodeIsBackup(code));
}

std::string StartupFolderValueName(const std::string& folderCode) {
  return folderCode == "CU" ? "Startup" : "Common Startup";
}

StartupToggle StartupToggleFor(bool checked, bool appliedEnabled) {
  if (checked && !appliedEnabled) return StartupToggle::Enable;
  if (!checked && appliedEnabled) return StartupToggle::Disable;
  return StartupToggle::None;
}

std::string RegistryDataAsText(unsigned long type, const std::string& data) {
  switch (type) {
    case kRegSz:
    case kRegExpandSz:
      return UpToZero(data);
    case kRegDword:
    case kRegDwordBigEndian:
      // A number of the wrong length falls through to the hexadecimal form: a REG_DWORD holding
      // only 01 02 03 shows as "01 02 03".
      if (data.size() == 4) return std::to_string(Number(data, type == kRegDwordBigEndian));
      break;
    case kRegQword:
      if (data.size() == 8) return std::to_string(Number(data, false));
      break;
    case kRegMultiSz:
      return JoinedStrings(data);
  }
  return Hex(data);
}

}  // namespace norvane
