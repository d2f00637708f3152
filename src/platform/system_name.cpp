#include "platform/system_name.h"

namespace norvane {
namespace {

// Windows 9x puts its release letter in the second character of the service-pack text.
bool ReleaseLetterIs(const std::string& servicePack, const char* letters) {
  if (servicePack.size() < 2) return false;
  for (const char* l = letters; *l; ++l)
    if (servicePack[1] == *l) return true;
  return false;
}

std::string Windows9xName(const OsVersionFacts& f) {
  if (f.major != 4) return {};
  if (f.minor == 0)
    return ReleaseLetterIs(f.servicePack, "BC") ? "Microsoft Windows 95 OSR2" : "Microsoft Windows 95";
  if (f.minor == 10)
    return ReleaseLetterIs(f.servicePack, "A") ? "Microsoft Windows 98 SE" : "Microsoft Windows 98";
  if (f.minor >= 90) return "Microsoft Windows Millennium Edition";
  return {};
}

// First matching row wins; the order matters (5.2 workstation on x64 is XP x64,
// any other 5.2 is Server 2003; x64 server editions of 6.0 fall through to NT).
std::string WindowsNtName(const OsVersionFacts& f) {
  const bool workstation = f.productType == kProductWorkstation;
  const auto is = [&](unsigned long major, unsigned long minor) {
    return f.major == major && f.minor == minor;
  };
  // The trailing blanks of the two x64 names belong to the names.
  if (is(5, 2) && workstation && f.amd64) return "Microsoft Windows XP x64 Edition ";
  if (is(5, 2)) return "Microsoft Windows Server 2003";
  if (is(5, 1) && !f.amd64) return "Microsoft Windows XP";
  if (is(6, 0) && !f.amd64) return "Microsoft Windows Vista";
  if (is(6, 0) && workstation && f.amd64) return "Microsoft Windows Vista x64 Edition ";
  if (is(6, 1)) return f.amd64 ? "Microsoft Windows 7 x64 Edition" : "Microsoft Windows 7";
  if (is(6, 2)) return f.amd64 ? "Microsoft Windows 8 x64 Edition" : "Microsoft Windows 8";
  if (is(5, 0)) return "Microsoft Windows 2000";
  return "Microsoft Windows NT";
}

}  // namespace

std::string SystemNameFor(const OsVersionFacts& facts) {
  switch (facts.platformId) {
    case kPlatformWin32s: return "Microsoft Win32s";
    case kPlatformWindows9x: return Windows9xName(facts);
    case kPlatformWindowsNt: return WindowsNtName(facts);
    default: return {};
  }
}

}  // namespace norvane
