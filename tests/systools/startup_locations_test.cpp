/*
 * Pins down the small lookups behind the startup lists: which root, key and backup flag belong to
 * a registry code, which toggle two flags give, and how raw registry bytes become text. The tests
 * share no state; the larger ones walk a table that pairs an input with its expected result.
 */
#include "systools/startup_locations.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

using namespace std::string_literals;

TEST(StartupLocations, CodesAndTheirKeys) {
  const struct {
    const char* code;
    bool currentUser;
    const char* key;
    bool backup;
  } cases[] = {
      {"HKCU", true, "Run", false},         {"HKCU_B", true, "Run_Bak", true},
      {"HKCU_S", true, "RunServices", false}, {"HKCU_S_B", true, "RunServices_Bak", true},
      {"HKLM", false, "Run", false},        {"HKLM_B", false, "Run_Bak", true},
      {"HKLM_S", false, "RunServices", false}, {"HKLM_S_B", false, "RunServices_Bak", true},
  };
  // Stops the test on a length mismatch, because the loop uses the table's indexes on
  // RegistryStartupCodes() and a shorter list would be read past its end.
  ASSERT_EQ(RegistryStartupCodes().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(RegistryStartupCodes()[i], c.code);   // the load order
    EXPECT_EQ(CodeIsCurrentUser(c.code), c.currentUser) << c.code;
    EXPECT_EQ(CodeIsBackup(c.code), c.backup) << c.code;
    EXPECT_EQ(StartupKeyPathForCode(c.code), "Software\\Microsoft\\Windows\\CurrentVersion\\"s + c.key) << c.code;
  }
  EXPECT_EQ(StartupFolderCodes(), (std::vector<std::string>{"CU", "LM"}));
  EXPECT_EQ(StartupFolderValueName("CU"), "Startup");
  EXPECT_EQ(StartupFolderValueName("LM"), "Common Startup");
}

TEST(StartupLocations, ToggleRule) {
  EXPECT_EQ(StartupToggleFor(true, false), StartupToggle::Enable);
  EXPECT_EQ(StartupToggleFor(false, true), StartupToggle::Disable);
  EXPECT_EQ(StartupToggleFor(true, true), StartupToggle::None);
  EXPECT_EQ(StartupToggleFor(false, false), StartupToggle::None);
}

TEST(StartupLocations, RegistryDataAsTextTable) {
  const struct {
    unsigned long type;
    // The s suffix in the rows keeps zero bytes, where a plain char pointer would end at the first
    // one. Byte order depends on the type: 00 00 01 00 under type 5 is read high byte first and
    // gives 256, while type 11 is read low byte first, so its two ones give 1 + 4294967296.
    std::string data;
    const char* text;
  } cases[] = {
      {1, "C:\\a.exe /x\0"s, "C:\\a.exe /x"},
      {2, "%ProgramFiles%\\b.exe\0"s, "%ProgramFiles%\\b.exe"},
      {1, "no terminator"s, "no terminator"},
      {4, "\x2a\x00\x00\x00"s, "42"},
      {4, "\xff\xff\xff\xff"s, "4294967295"},
      {5, "\x00\x00\x01\x00"s, "256"},
      {11, "\x01\x00\x00\x00\x01\x00\x00\x00"s, "4294967297"},
      {7, "C:\\a.exe\0-x\0\0"s, "C:\\a.exe -x"},
      {3, "\x0a\xff\x00"s, "0A FF 00"},
      {0, ""s, ""},
      {4, "\x01\x02"s, "01 02"},   // a number of the wrong size shows its bytes
  };
  for (const auto& c : cases) EXPECT_EQ(RegistryDataAsText(c.type, c.data), c.text) << c.type;
}

}  // namespace
}  // namespace norvane
