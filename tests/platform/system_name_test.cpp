/*
 * Checks the choice of a Windows display name from plain version facts, without asking the running
 * system. Two small builders fill in the facts for the NT and 9x families, and a table pairs them
 * with the expected names, which one loop compares. The names are compared exactly, including the
 * blank that ends some of them.
 */
#include "platform/system_name.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

constexpr unsigned char kServer = 3;      // a server product type
constexpr unsigned char kController = 2;  // domain controller: also not a workstation

// The text in what appears only in a failure message, to tell which row went wrong.
struct Case {
  const char* what;
  OsVersionFacts facts;
  const char* name;
};

// Leaves the service pack text empty; the test that needs one sets it afterwards.
OsVersionFacts Nt(unsigned long major, unsigned long minor, unsigned char product, bool amd64) {
  return {kPlatformWindowsNt, major, minor, "", product, amd64};
}
// Major version 4 is fixed, since the minor number tells these systems apart: 0, 10 and 90 in the
// table below.
OsVersionFacts Win9x(unsigned long minor, const char* servicePack) {
  return {kPlatformWindows9x, 4, minor, servicePack, 0, false};
}

// On 9x the second character of the service pack text decides, and it must be a capital: " B"
// gives OSR2, but "B" and " b" do not. On NT the product type and processor can matter too: 5.2 is
// XP x64 only for a 64-bit workstation and otherwise Server 2003, while 6.1 on x64 gives the same
// name for a server. NT versions without a match, such as 6.3, fall back to "Microsoft Windows
// NT"; an unmatched 9x version or unknown platform gives an empty name.
const Case kCases[] = {
    {"Win32s", {kPlatformWin32s, 3, 11, "", 0, false}, "Microsoft Win32s"},
    {"95", Win9x(0, ""), "Microsoft Windows 95"},
    {"95 OSR2 B", Win9x(0, " B"), "Microsoft Windows 95 OSR2"},
    {"95 OSR2 C", Win9x(0, " C"), "Microsoft Windows 95 OSR2"},
    {"95, letter in the first place", Win9x(0, "B"), "Microsoft Windows 95"},
    {"95, lower-case letter", Win9x(0, " b"), "Microsoft Windows 95"},
    {"98", Win9x(10, ""), "Microsoft Windows 98"},
    {"98 SE", Win9x(10, " A "), "Microsoft Windows 98 SE"},
    {"98 with B", Win9x(10, " B"), "Microsoft Windows 98"},
    {"ME", Win9x(90, ""), "Microsoft Windows Millennium Edition"},
    {"later 9x minor", Win9x(95, ""), "Microsoft Windows Millennium Edition"},
    {"unknown 9x minor", Win9x(50, ""), ""},
    {"9x major 5", {kPlatformWindows9x, 5, 0, "", 0, false}, ""},
    {"XP x64", Nt(5, 2, kProductWorkstation, true), "Microsoft Windows XP x64 Edition "},
    {"Server 2003 x86", Nt(5, 2, kServer, false), "Microsoft Windows Server 2003"},
    {"Server 2003 x64", Nt(5, 2, kServer, true), "Microsoft Windows Server 2003"},
    {"5.2 workstation x86", Nt(5, 2, kProductWorkstation, false), "Microsoft Windows Server 2003"},
    {"XP", Nt(5, 1, kProductWorkstation, false), "Microsoft Windows XP"},
    {"5.1 on x64", Nt(5, 1, kProductWorkstation, true), "Microsoft Windows NT"},
    {"Vista", Nt(6, 0, kProductWorkstation, false), "Microsoft Windows Vista"},
    {"Server 2008 x86", Nt(6, 0, kServer, false), "Microsoft Windows Vista"},
    {"Vista x64", Nt(6, 0, kProductWorkstation, true), "Microsoft Windows Vista x64 Edition "},
    {"Server 2008 x64", Nt(6, 0, kServer, true), "Microsoft Windows NT"},
    {"Server 2008 x64 controller", Nt(6, 0, kController, true), "Microsoft Windows NT"},
    {"7", Nt(6, 1, kProductWorkstation, false), "Microsoft Windows 7"},
    {"7 x64", Nt(6, 1, kProductWorkstation, true), "Microsoft Windows 7 x64 Edition"},
    {"Server 2008 R2", Nt(6, 1, kServer, true), "Microsoft Windows 7 x64 Edition"},
    {"8", Nt(6, 2, kProductWorkstation, false), "Microsoft Windows 8"},
    {"8 x64", Nt(6, 2, kProductWorkstation, true), "Microsoft Windows 8 x64 Edition"},
    {"2000", Nt(5, 0, kProductWorkstation, false), "Microsoft Windows 2000"},
    {"2000 server", Nt(5, 0, kServer, false), "Microsoft Windows 2000"},
    {"8.1", Nt(6, 3, kProductWorkstation, true), "Microsoft Windows NT"},
    {"10", Nt(10, 0, kProductWorkstation, true), "Microsoft Windows NT"},
    {"NT 4", Nt(4, 0, kProductWorkstation, false), "Microsoft Windows NT"},
    {"unknown platform", {3, 6, 1, "", kProductWorkstation, true}, ""},
};

TEST(SystemNameFor, ChoosesTheFirstMatchingRow) {
  for (const Case& c : kCases) EXPECT_EQ(SystemNameFor(c.facts), c.name) << c.what;
}

// Guards against the 9x letter rule reaching NT systems, where the service pack text is a phrase
// and must not alter the name.
TEST(SystemNameFor, ServicePackTextMattersOnlyOn9x) {
  OsVersionFacts xp = Nt(5, 1, kProductWorkstation, false);
  xp.servicePack = "Service Pack 3";
  EXPECT_EQ(SystemNameFor(xp), "Microsoft Windows XP");
}

}  // namespace
}  // namespace norvane
