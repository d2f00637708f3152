/*
 * Checks three text rules on strings in memory, without a file or the registry: parsing a startup
 * baseline, deciding whether a value's data names a given file, and spotting the Winlogon values a
 * logon depends on. A baseline is read by lines: a count, then three lines a record with root
 * code, key path and description. The description is read past and not kept.
 */
#include "systools/startup_baseline_file.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

// One parser input and its outcome. countRead keeps a file without a valid count apart from one
// that lists nothing: count 0 gives true and no records, an empty text gives false and no records.
struct ParseCase {
  const char* name;
  std::string text;
  bool countRead;
  std::vector<BaselineRecord> records;
};

const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::string kRunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

TEST(StartupBaselineFile, ReadsRecordsUntilTheTextOrItsNumbersEnd) {
  // Reading stops at the counted number of records, at the end of the text or at a root code that
  // is no number, whichever comes first. A number that is no known root is skipped with its two
  // lines: of the codes 5, -1, 0 and 4, the last two give records.
  const ParseCase cases[] = {
      {"two records, CR LF", "2\r\n1\r\n" + kRun + "\r\nuser run\r\n2\r\n" + kRun + "\r\nmachine run\r\n", true,
       {{1, kRun}, {2, kRun}}},
      {"bare LF", "1\n1\n" + kRun + "\nuser run\n", true, {{1, kRun}}},
      {"no line break at the end", "1\r\n2\r\n" + kRun + "\r\nmachine run", true, {{2, kRun}}},
      {"description missing at the end", "1\r\n2\r\n" + kRun, true, {{2, kRun}}},
      {"key path missing at the end", "2\r\n1\r\n" + kRun + "\r\nx\r\n2\r\n", true, {{1, kRun}}},
      {"fewer records than counted", "5\r\n1\r\n" + kRun + "\r\nx\r\n", true, {{1, kRun}}},
      {"more records than counted", "1\r\n1\r\n" + kRun + "\r\nx\r\n2\r\n" + kRunOnce + "\r\ny\r\n", true,
       {{1, kRun}}},
      {"count 0", "0\r\n1\r\n" + kRun + "\r\nx\r\n", true, {}},
      {"negative count", "-3\r\n1\r\n" + kRun + "\r\nx\r\n", true, {}},
      {"count with blanks and sign", " +1 \r\n1\r\n" + kRun + "\r\nx\r\n", true, {{1, kRun}}},
      {"count not a number", "two\r\n1\r\n" + kRun + "\r\nx\r\n", false, {}},
      {"count in hexadecimal", "0x1\r\n1\r\n" + kRun + "\r\nx\r\n", false, {}},
      {"count too large for 32 bits", "4294967297\r\n1\r\n" + kRun + "\r\nx\r\n", false, {}},
      {"empty text", "", false, {}},
      {"empty count line", "\r\n", false, {}},
      {"root code not a number ends the reading",
       "3\r\n1\r\n" + kRun + "\r\nx\r\nHKLM\r\n" + kRun + "\r\ny\r\n2\r\n" + kRunOnce + "\r\nz\r\n", true,
       {{1, kRun}}},
      {"bad root codes are left out, reading goes on",
       "4\r\n5\r\n" + kRun + "\r\nx\r\n-1\r\n" + kRun + "\r\nx\r\n0\r\nexefile\\shell\r\nx\r\n4\r\nSoftware\r\nx\r\n",
       true, {{0, "exefile\\shell"}, {4, "Software"}}},
      {"the description line is never read as a number",
       "2\r\n1\r\n" + kRun + "\r\n7\r\n2\r\n" + kRunOnce + "\r\nnot a number\r\n", true,
       {{1, kRun}, {2, kRunOnce}}},
      {"key path kept as written, blanks and all", "1\r\n1\r\n Software\\A B \r\nx\r\n", true,
       {{1, " Software\\A B "}}},
  };
  for (const ParseCase& c : cases) {
    // The count must not wrap: 4294967297 is 2^32 + 1 and would become 1 in 32 bits, which would
    // yield a record where none is expected.
    const StartupBaseline baseline = ParseStartupBaseline(c.text);
    EXPECT_EQ(baseline.countRead, c.countRead) << c.name;
    EXPECT_EQ(baseline.records, c.records) << c.name;
  }
}

struct NameCase {
  const char* data;
  const char* path;
  bool names;
};

TEST(StartupBaselineFile, DataNamesAFileByItsPathOrItsExactName) {
  // Data matches when it holds the whole path or equals the file name after the last backslash,
  // both without regard to case. "evil.exe /start" fails both ways: the folder is missing and the
  // text is longer than the name.
  const NameCase cases[] = {
      {"\"C:\\Program Files\\Evil\\Evil.exe\" /start", "c:\\program files\\evil\\evil.exe", true},
      {"c:\\windows\\evil.exe", "C:\\WINDOWS\\EVIL.EXE", true},
      {"EVIL.EXE", "c:\\windows\\evil.exe", true},
      {"evil.exe /start", "c:\\windows\\evil.exe", false},   // the name alone must be the whole data
      {"c:\\other\\evil.exe", "c:\\windows\\evil.exe", false},
      {"c:\\windows\\evil.exe", "evil.exe", true},        // a bare name is its own path
      {"anything at all", "", false},                     // an empty path would name every value
      {"", "", false},
      {"", "c:\\windows\\", false},                         // no file name, and the data does not hold the path
      {"c:\\windows\\notepad.exe", "c:\\windows\\", true},  // the data holds the path
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(AutostartDataNamesFile(c.data, c.path), c.names) << c.data << " / " << c.path;
}

TEST(StartupBaselineFile, WinlogonsShellAndUserinitAreLogonEssentials) {
  const char* const winlogon = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
  EXPECT_TRUE(IsLogonEssentialValue(winlogon, "Shell"));
  EXPECT_TRUE(IsLogonEssentialValue(winlogon, "USERINIT"));
  // The trailing backslash has to be dropped before the last key component is taken, or that
  // component would be empty.
  EXPECT_TRUE(IsLogonEssentialValue("software\\microsoft\\windows nt\\currentversion\\winlogon\\", "shell"));
  EXPECT_TRUE(IsLogonEssentialValue("Winlogon", "Shell"));
  EXPECT_FALSE(IsLogonEssentialValue(winlogon, "Taskman"));
  EXPECT_FALSE(IsLogonEssentialValue("Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Shell"));
  // Ends in the same letters but is another key, so the last component is compared whole and not
  // as a suffix.
  EXPECT_FALSE(IsLogonEssentialValue("Software\\NotWinlogon", "Shell"));
}

}  // namespace
}  // namespace norvane
