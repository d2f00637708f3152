// The texts the fix composes: the cleaned row's seconds, the summary line of a
// file and the status words appended to it.
#include "remedy/fix_alerts_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace norvane {
namespace {

// The pattern comes from a language file, so it is treated as text with one place to fill and
// never as a format string. The seconds are rounded to two decimals, 4.016 giving 4.02, and the
// given separator replaces the dot. A value that is not finite is shown as 0.00, and a pattern
// without the mark is returned unchanged.
TEST(CleanedRowText, ReplacesOnlyTheFirstFixedPointMark) {
  const struct {
    const char* pattern;
    double seconds;
    char separator;
    const char* expected;
  } cases[] = {
      {"Clean...[%f sec]", 0.0, '.', "Clean...[0.00 sec]"},
      {"Clean...[%f sec]", 4.016, '.', "Clean...[4.02 sec]"},
      {"Clean...[%f sec]", 12.5, ',', "Clean...[12,50 sec]"},
      {"Gereinigt", 1.0, '.', "Gereinigt"},
      // A language file's pattern never reaches a formatter: other marks stay text.
      {"%s %n [%f] %d", 0.25, '.', "%s %n [0.25] %d"},
      {"%f/%f", 1.0, '.', "1.00/%f"},
      {"[%f]", std::numeric_limits<double>::infinity(), '.', "[0.00]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CleanedRowText(c.pattern, c.seconds, c.separator), c.expected) << c.pattern << " " << c.seconds;
  }
}

TEST(SummaryLineIndexOf, MatchesTheWholeNamePartIgnoringCase) {
  const std::vector<std::string> lines = {
      "!Infected evil.exe.bak=;c:\\x\\;Demo;d41d8cd98f00b204e9800998ecf8427e;0;",
      "!Infected evil.exe=;c:\\x\\;Demo;d41d8cd98f00b204e9800998ecf8427e;0;",
      "!INFECTED Other.DLL=;c:\\y\\;Demo;d41d8cd98f00b204e9800998ecf8427e;12;Ok;",
      "!Infected noequals.exe",
  };
  const struct {
    const char* path;
    int expected;
  } cases[] = {
      {"C:\\X\\EVIL.EXE", 1},
      {"c:\\elsewhere\\evil.exe.bak", 0},
      {"d:\\other.dll", 2},
      {"c:\\noequals.exe", 3},
      {"c:\\x\\evil.ex", -1},
      {"c:\\x\\missing.exe", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(SummaryLineIndexOf(lines, c.path), c.expected) << c.path;
  EXPECT_EQ(SummaryLineIndexOf({}, "c:\\x\\evil.exe"), -1);
}

// The lock flag matters only on failure. A name counts as a lock alert when it contains "lock:"
// anywhere, in any case; the colon is required, so "Demo.Lock" and "Sys32.lock.exe" do not count.
TEST(SummaryStatusWord, FailuresOfLockAlertsAreLockedErrors) {
  EXPECT_STREQ(SummaryStatusWord(true, false), "Ok;");
  EXPECT_STREQ(SummaryStatusWord(true, true), "Ok;");
  EXPECT_STREQ(SummaryStatusWord(false, false), "Err;");
  EXPECT_STREQ(SummaryStatusWord(false, true), "Locked_Err;");
  EXPECT_TRUE(IsLockAlertName("Lock:Sys32.evil"));
  EXPECT_TRUE(IsLockAlertName("LOCK:x"));
  EXPECT_TRUE(IsLockAlertName("Demo.Unlock:x"));
  EXPECT_FALSE(IsLockAlertName("Demo.Lock"));
  EXPECT_FALSE(IsLockAlertName("Sys32.lock.exe"));
}

}  // namespace
}  // namespace norvane
