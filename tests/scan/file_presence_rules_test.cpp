/*
 * Checks the presence rules that need no disk: which texts can't name a file, which characters
 * count as wildcards, and how a date and time pack into the MS-DOS form. The last test puts a memo
 * in front of a counting fake to show that repeated questions are answered from memory until it is
 * cleared.
 */
#include "scan/file_presence.h"

#include <gtest/gtest.h>

#include <map>

namespace norvane {
namespace {

TEST(FilePresenceRules, TextsThatCannotNameAFile) {
  struct Case { const char* path; bool cannot; } cases[] = {
      {"", true},
      {"C:\\Windows\\system32\\c:\\tools\\a.exe", true},   // a folder prefixed to a whole path
      {"proc c:\\tools\\a.exe [abc] [12]", true},         // an inventory line as it stands
      {"C:\\x:y\\z.exe", true},
      {"c:/x:y/z.exe", true},
      {"C:\\tools\\a.exe", false},
      {"C:a.exe", false},                                  // drive-relative
      {"C:\\tools\\a.exe:stream", false},                  // a stream is the last component
      {"\\\\?\\C:\\tools\\a.exe", false},                  // never judged: device and UNC forms
      {"\\\\server\\share\\a:b\\c", false},
      {"a.exe", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CannotNameFile(c.path), c.cannot) << c.path;
}

TEST(FilePresenceRules, WildcardCharacters) {
  for (const char* path : {"C:\\a*.exe", "C:\\a?.exe", "C:\\a<.exe", "C:\\a>.exe", "C:\\a\".exe"}) {
    EXPECT_TRUE(HasWildcardCharacters(path)) << path;
  }
  EXPECT_FALSE(HasWildcardCharacters("C:\\Program Files (x86)\\a-b_c.exe"));
}

// The year is stored as an offset from 1980 in seven bits, so 2107 is the last that fits. The date
// fills the high word, which reaches at most 0xFF9F on 31 December 2107 and so can't produce
// 0xFFFFFFFF.
TEST(FilePresenceRules, DosDateTimeHoldsTheYears1980To2107) {
  EXPECT_FALSE(DosDateTime(1979, 12, 31, 23, 59, 58));
  EXPECT_EQ(DosDateTime(1980, 1, 1, 0, 0, 0), std::optional<std::uint32_t>((1u << 5 | 1u) << 16));
  EXPECT_TRUE(DosDateTime(2107, 12, 31, 23, 59, 58));
  EXPECT_FALSE(DosDateTime(2108, 1, 1, 0, 0, 0));
  // Within range the combined value is never -1, whatever the time.
  EXPECT_NE(*DosDateTime(2107, 12, 31, 23, 59, 59), 0xFFFFFFFFu);
  // 2001 is stored as 21, and seconds are halved, so 6 becomes 3.
  EXPECT_EQ(*DosDateTime(2001, 2, 3, 4, 5, 6), (21u << 9 | 2u << 5 | 3u) << 16 | (4u << 11 | 5u << 5 | 3u));
}

class CountingPresence : public FilePresence {
 public:
  // Counts before answering, so a question about an absent file is counted too.
  bool IsPresent(const std::string& path) override {
    ++asked[path];
    return path == "C:\\here.exe";
  }
  std::map<std::string, int> asked;
};

// Negative answers are remembered like positive ones: three rounds cost one question for each
// path. After Clear the same path is asked again, which brings its count to 2.
TEST(FilePresenceRules, MemoAsksOncePerPath) {
  CountingPresence disk;
  MemoFilePresence memo(disk);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(memo.IsPresent("C:\\here.exe"));
    EXPECT_FALSE(memo.IsPresent("C:\\gone.exe"));
  }
  EXPECT_EQ(disk.asked, (std::map<std::string, int>{{"C:\\gone.exe", 1}, {"C:\\here.exe", 1}}));
  memo.Clear();
  memo.IsPresent("C:\\here.exe");
  EXPECT_EQ(disk.asked["C:\\here.exe"], 2);
}

}  // namespace
}  // namespace norvane
