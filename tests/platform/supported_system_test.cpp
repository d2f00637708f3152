/*
 * Checks that a system is refused purely by its display name, whatever the letter case: the 95,
 * 98, Millennium and 2000 names are refused, while XP and later, NT, Win32s and an empty name
 * pass, so a system that could not be named is not turned away.
 */
#include <gtest/gtest.h>

#include "platform/supported_system.h"

namespace norvane {
namespace {

TEST(SupportedSystem, RefusesWindows9xMillenniumAnd2000Only) {
  const struct {
    const char* name;
    bool refused;
  } cases[] = {
      {"Microsoft Windows 95", true},
      {"Microsoft Windows 95 OSR2", true},
      {"Microsoft Windows 98", true},
      {"Microsoft Windows 98 SE", true},
      {"Microsoft Windows Millennium Edition", true},
      {"Microsoft Windows 2000", true},
      {"microsoft windows MILLENNIUM edition", true},
      {"Microsoft Windows XP", false},
      {"Microsoft Windows XP x64 Edition ", false},
      {"Microsoft Windows Server 2003", false},
      {"Microsoft Windows Vista", false},
      {"Microsoft Windows 7 x64 Edition", false},
      {"Microsoft Windows 8", false},
      {"Microsoft Windows NT", false},
      {"Microsoft Win32s", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUnsupportedSystem(c.name), c.refused) << '"' << c.name << '"';
}

}  // namespace
}  // namespace norvane
