/*
 * Checks the text form of the quarantine index, five lines for an entry, which
 * ParseQuarantineIndex reads and FormatQuarantineIndex writes. Parsing is lenient about line ends
 * and groups cut short, while formatting gives one strict shape; the last test sends entries
 * through both to show that nothing is lost.
 */
#include "quarantine/quarantine_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvane {
namespace {

// The argument order is the order of the five lines in the file: original path, stored path, task,
// time added, MD5.
TQFileList Entry(std::string original, std::string stored, std::string task, std::string added, std::string md5) {
  return TQFileList{std::move(original), std::move(stored), std::move(task), std::move(added), std::move(md5)};
}

TEST(QuarantineIndexParse, GroupsOfFiveLines) {
  struct Case {
    const char* name;
    std::string text;
    QuarantineEntries expected;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"one entry",
       "C:\\a\\x.exe\r\nQ\\x.exe\r\nTrojan.X\r\n1/2/2026, 10:00:00\r\n0123456789abcdef0123456789abcdef\r\n",
       {Entry("C:\\a\\x.exe", "Q\\x.exe", "Trojan.X", "1/2/2026, 10:00:00", "0123456789abcdef0123456789abcdef")}},
      {"two entries, empty md5", "a\r\nb\r\nc\r\nd\r\n\r\nf\r\ng\r\nh\r\ni\r\nj\r\n",
       {Entry("a", "b", "c", "d", ""), Entry("f", "g", "h", "i", "j")}},
      {"7 lines: the last group padded", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n",
       {Entry("a", "b", "c", "d", "e"), Entry("f", "g", "", "", "")}},
      {"1 line", "a\r\n", {Entry("a", "", "", "", "")}},
      {"no line end after the last line", "a\r\nb\r\nc", {Entry("a", "b", "c", "", "")}},
      {"LF alone ends lines too", "a\nb\nc\nd\ne\n", {Entry("a", "b", "c", "d", "e")}},
      {"an empty line after five starts an entry", "a\r\nb\r\nc\r\nd\r\ne\r\n\r\n",
       {Entry("a", "b", "c", "d", "e"), Entry("", "", "", "", "")}},
      {"bytes of the ANSI code page pass unchanged", "C:\\\xc4\xe9\\\xff.exe\r\n",
       {Entry("C:\\\xc4\xe9\\\xff.exe", "", "", "", "")}},
  };
  // Seven lines are one full group and a second of two, whose other three fields become empty. The
  // final line end closes a line and does not start another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseQuarantineIndex(c.text), c.expected);
  }
}

TEST(QuarantineIndexFormat, FiveCrLfLinesPerEntryAndBackAgain) {
  const QuarantineEntries entries = {Entry("C:\\a\\x.exe", "C:\\p\\Quarantine\\x.exe", "Trojan.X", "1/2/2026, 10:00:00",
                                           "0123456789abcdef0123456789abcdef"),
                                     Entry("C:\\b\\x.exe", "C:\\p\\Quarantine\\x.exe.1", "Unknown", "t", "")};
  // The second entry ends in an empty MD5, written as a bare CR LF. Without that line a following
  // entry would shift up by one field.
  const std::string text = FormatQuarantineIndex(entries);
  EXPECT_EQ(text,
            "C:\\a\\x.exe\r\nC:\\p\\Quarantine\\x.exe\r\nTrojan.X\r\n1/2/2026, 10:00:00\r\n"
            "0123456789abcdef0123456789abcdef\r\n"
            "C:\\b\\x.exe\r\nC:\\p\\Quarantine\\x.exe.1\r\nUnknown\r\nt\r\n\r\n");
  EXPECT_EQ(ParseQuarantineIndex(text), entries);
  EXPECT_EQ(FormatQuarantineIndex({}), "");
}

}  // namespace
}  // namespace norvane
