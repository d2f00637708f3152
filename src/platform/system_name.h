// The display name of a Windows version, chosen from the facts the system
// reports about itself. Kept apart from the system call so it can be tested
// for every version on any machine.
#pragma once

#include <string>

namespace norvane {

// The platform identifiers and product type as the version query reports them.
inline constexpr unsigned long kPlatformWin32s = 0;
inline constexpr unsigned long kPlatformWindows9x = 1;
inline constexpr unsigned long kPlatformWindowsNt = 2;
inline constexpr unsigned char kProductWorkstation = 1;

struct OsVersionFacts {
  unsigned long platformId = 0;
  unsigned long major = 0;
  unsigned long minor = 0;
  std::string servicePack;        // e.g. " B" on Windows 95 OSR2
  unsigned char productType = 0;  // kProductWorkstation or a server type
  bool amd64 = false;             // native processor architecture is x64
};

// "Microsoft Windows ..." or empty for a system this program does not name.
std::string SystemNameFor(const OsVersionFacts& facts);

}  // namespace norvane
