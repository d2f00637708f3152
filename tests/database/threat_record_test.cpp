#include "database/threat_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvane {
namespace {

// Stands in for the machine's folders: the parse only hands texts through it.
std::string ExpandForTest(const std::string& text) {
  std::string out = text;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"%%pf%%", "C:\\Docs"},
                                 {"%%wt%%", "C:\\Temp"}}) {
    // The search goes on behind the inserted text, so a replacement is never expanded again and
    // the loop ends even if it contained the placeholder.
    for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size())) {
      out.replace(at, from.size(), to);
    }
  }
  return out;
}

// Has no trailing backslash, so the cases show where the parser adds one: folder records get it
// before their name, while file records carry the root unchanged.
const char kRoot[] = "C:\\Windows\\Temp";
const char kMd5[] = "0123456789abcdef0123456789abcdef";

// One row of the table: the line and the root in force go in, and expected holds the four fields
// that must come out. The text in what only labels a failure.
struct ParseCase {
  const char* what;
  std::string line;
  std::string root;
  TsVirName expected;  // FilePart, VirusName, Md5, Folder
};

TEST(ParseRecordLine, EveryLineKind) {
  const std::string md5 = kMd5;
  // Backslashes are doubled in these literals: "Baz\\\\" is a line ending in two, which makes a
  // folder record, C:\Windows\Temp\Baz with an empty file part. A line ending in one, Dir\, loses
  // Dir and names the root itself. Without a name in brackets, one is made from the file part:
  // sub\foo.tar.gz loses its folder and its last extension and gives Sys32.foo.tar. A double colon
  // anywhere makes an MD5-only record, with neither file part nor folder.
  const std::vector<ParseCase> cases = {
      {"named file under a root", "[Trojan.Foo]:foo.exe", kRoot, {"foo.exe", "Trojan.Foo", "", kRoot}},
      {"placeholder in the file part", "[Adware.Bar]:%%pf%%\\Bar\\bar.dll", "",
       {"C:\\Docs\\Bar\\bar.dll", "Adware.Bar", "", ""}},
      {"root is kept before an expanded file part", "[Adware.Bar]:%%pf%%\\bar.dll", kRoot,
       {"C:\\Docs\\bar.dll", "Adware.Bar", "", kRoot}},
      {"folder record with a doubled backslash", "[Worm.Baz]:Baz\\\\", kRoot,
       {"", "Worm.Baz", "", "C:\\Windows\\Temp\\Baz"}},
      {"nested folder record gets the last component as default name", ":Sub\\Folder\\\\", kRoot,
       {"", "Sys32.Folder", "", "C:\\Windows\\Temp\\Sub\\Folder"}},
      {"single trailing backslash names the root itself", "[Worm.Root]:Dir\\", kRoot,
       {"", "Worm.Root", "", "C:\\Windows\\Temp\\"}},
      {"root that already ends in a backslash gets no second one", "[W]:D\\\\", "C:\\x\\",
       {"", "W", "", "C:\\x\\D"}},
      {"folder record under an empty root with a placeholder", "[F]:%%wt%%\\dir\\\\", "",
       {"", "F", "", "C:\\Temp\\dir"}},
      {"default name from the text before the last dot", ":qux.exe", kRoot, {"qux.exe", "Sys32.qux", "", kRoot}},
      {"default name keeps inner dots and drops subfolders", ":sub\\foo.tar.gz", kRoot,
       {"sub\\foo.tar.gz", "Sys32.foo.tar", "", kRoot}},
      {"default name without any dot keeps subfolders", ":sub\\README", kRoot,
       {"sub\\README", "Sys32.sub\\README", "", kRoot}},
      {"default name without a dot", ":README", kRoot, {"README", "Sys32.README", "", kRoot}},
      {"empty brackets give the default name", "[]:evil.exe", kRoot, {"evil.exe", "Sys32.evil", "", kRoot}},
      {"no colon: the whole line is the file part", "foo.exe", kRoot, {"foo.exe", "Sys32.foo", "", kRoot}},
      {"trailing spaces of file part and root are dropped", "[A]:a.exe   ", "C:\\x  ", {"a.exe", "A", "", "C:\\x"}},
      {"absolute path under an empty root", "[X]:C:\\a\\b.exe", "", {"C:\\a\\b.exe", "X", "", ""}},
      {"absolute path under a root stays behind the root", "[X]:C:\\a\\b.exe", kRoot,
       {"C:\\a\\b.exe", "X", "", kRoot}},
      {"MD5-only record", "/" + md5 + "/[Spy.Q]::", kRoot, {"", "Spy.Q", md5, ""}},
      {"MD5-only mark anywhere, no prefix", "[Spy.R]:some::thing", kRoot, {"", "Spy.R", "", ""}},
      {"MD5-only record keeps an empty name", "/" + md5 + "/::", kRoot, {"", "", md5, ""}},
      {"MD5 prefix on a file record is kept", "/" + md5 + "/[A]:a.exe", kRoot, {"a.exe", "A", md5, kRoot}},
      {"MD5 text 0 means none", "/0/[A]:a.exe", kRoot, {"a.exe", "A", "", kRoot}},
      {"prefix without a closing slash gives no MD5", "/[A]:a.exe", kRoot, {"a.exe", "A", "", kRoot}},
      {"a late marker is a record line", "[Start]", kRoot, {"[Start]", "Start", "", kRoot}},
      {"empty line names the root folder", "", kRoot, {"", "Sys32.", "", "C:\\Windows\\Temp\\"}},
      {"placeholders in the root are expanded", "[A]:a.exe", "%%wt%%\\x", {"a.exe", "A", "", "C:\\Temp\\x"}},
      {"default name is taken before expansion", ":%%wt%%\\drop.exe", "", {"C:\\Temp\\drop.exe", "Sys32.drop", "", ""}},
      {"file-name patterns pass through", "[P]:svc&0123456789!.exe", kRoot,
       {"svc&0123456789!.exe", "P", "", kRoot}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TsVirName got = ParseRecordLine(c.line, c.root, ExpandForTest);
    // EXPECT rather than ASSERT, so one run reports every wrong field of every row.
    EXPECT_EQ(got.FilePart, c.expected.FilePart);
    EXPECT_EQ(got.VirusName, c.expected.VirusName);
    EXPECT_EQ(got.Md5, c.expected.Md5);
    EXPECT_EQ(got.Folder, c.expected.Folder);
  }
}

// A default-constructed expander must be accepted, and the text then passes through unchanged.
TEST(ParseRecordLine, MissingExpanderLeavesPlaceholders) {
  const TsVirName got = ParseRecordLine("[A]:%%wt%%\\a.exe", "", PlaceholderExpander());
  EXPECT_EQ(got.FilePart, "%%wt%%\\a.exe");
}

// A database image: a 33-character header, the lines, and the terminator.
DatabaseStream MakeDatabase(const std::vector<std::string>& lines) {
  std::string text = "15.12.2026 Norvane Pro DB, Upd 12\r\n";
  // Each line gets its own \r\n, so element i of lines becomes line i + 2 of the text.
  for (const auto& line : lines) text += line + "\r\n";
  text += "_end\r\n";
  DatabaseStream stream;
  stream.Assign(std::vector<std::uint8_t>(text.begin(), text.end()));
  return stream;
}

// The tests below see these as the folders of [Win32Root], [System32Root] and
// [ProgramFiles32Root], in this order; text after a marker is appended, so [Win32Root]\Temp gives
// C:\windows\Temp.
const SystemFolders kFolders{"C:\\windows", "C:\\windows\\system32", "C:\\Program Files"};

// Makes a new reader on the caller's stream, so a second call shows whether reading starts over.
// The count is compared after Next has answered false, and a mismatch fails the test that called.
std::vector<ThreatRecord> ReadAll(DatabaseStream& stream) {
  ThreatRecordReader reader(stream, kFolders, ExpandForTest);
  std::vector<ThreatRecord> records;
  ThreatRecord record;
  while (reader.Next(record)) records.push_back(record);
  EXPECT_EQ(reader.RecordCount(), static_cast<int>(records.size()));
  return records;
}

TEST(ThreatRecordReader, HeaderAndTerminatorOnlyGiveNoRecords) {
  DatabaseStream stream = MakeDatabase({});
  EXPECT_TRUE(ReadAll(stream).empty());
}

TEST(ThreatRecordReader, EmptyStreamGivesNoRecords) {
  DatabaseStream stream;
  EXPECT_TRUE(ReadAll(stream).empty());
}

TEST(ThreatRecordReader, MarkersSetTheRootOfTheRecordsThatFollow) {
  DatabaseStream stream = MakeDatabase({
      "[A]:a.exe",                  // line 2: root empty at the start
      "[Win32Root]\\Temp",          // line 3
      "[B]:b.exe",                  // line 4
      "[C]:c.exe",                  // line 5: root stays in force
      "[System32Root]",             // line 6
      "[D]:d.exe",                  // line 7
      "[ProgramFiles32Root]\\Vendor",
      "[E]:e.exe",                  // line 9
      "[Start]",
      "[F]:%%wt%%\\f.exe",          // line 11
  });
  const std::vector<ThreatRecord> records = ReadAll(stream);
  // Has to stop the test on a mismatch, because the loop and records[5] below index by this count.
  ASSERT_EQ(records.size(), 6u);
  // Folder and line number of each record. Marker lines are counted although they give no record,
  // hence the step from 2 to 4. The last folder is empty because [Start] clears the root.
  const std::vector<std::pair<std::string, int>> expected = {
      {"", 2}, {"C:\\windows\\Temp", 4}, {"C:\\windows\\Temp", 5},
      {"C:\\windows\\system32", 7}, {"C:\\Program Files\\Vendor", 9}, {"", 11}};
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].record.Folder, expected[i].first);
    EXPECT_EQ(records[i].lineNumber, expected[i].second);
    EXPECT_TRUE(records[i].processLookup);
  }
  EXPECT_EQ(records[5].record.FilePart, "C:\\Temp\\f.exe");
}

TEST(ThreatRecordReader, MarkersChainInTheirFixedOrder) {
  DatabaseStream stream = MakeDatabase({"[Start]", "[Win32Root]\\x", "[System32Root]\\y", "[A]:a.exe"});
  // Three markers in a row are all consumed before the first record. Each replaces the root set
  // before it, so \x from [Win32Root] leaves no trace and only the last one counts.
  const std::vector<ThreatRecord> records = ReadAll(stream);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].record.Folder, "C:\\windows\\system32\\y");
  EXPECT_EQ(records[0].lineNumber, 5);
}

TEST(ThreatRecordReader, MarkerOutOfOrderIsARecordLine) {
  DatabaseStream stream = MakeDatabase({"[System32Root]", "[Start]", "[A]:a.exe"});
  const std::vector<ThreatRecord> records = ReadAll(stream);
  // [Start] directly after [System32Root] is no longer taken as a marker. It is parsed like any
  // other line, giving itself as file part and the bracket text as name, and the root stays as it
  // was.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].record.VirusName, "Start");
  EXPECT_EQ(records[0].record.FilePart, "[Start]");
  EXPECT_EQ(records[0].record.Folder, "C:\\windows\\system32");
  EXPECT_EQ(records[0].lineNumber, 3);
  EXPECT_EQ(records[1].record.Folder, "C:\\windows\\system32");
}

// An over-long line is outside the format and skipped, but it is still a line
// of the text: the records after it cite their own line numbers, also when the
// skipped line sits between a marker and its record or is the last before _end.
TEST(ThreatRecordReader, LineNumbersCountSkippedOverLongLines) {
  const std::string tooLong(300, 'x');
  DatabaseStream stream = MakeDatabase({
      "[A]:a.exe",      // line 2
      tooLong,          // line 3
      "[B]:b.exe",      // line 4
      tooLong,          // line 5
      tooLong,          // line 6
      "[Win32Root]",    // line 7
      tooLong,          // line 8
      "[C]:c.exe",      // line 9
      tooLong,          // line 10
  });
  const std::vector<ThreatRecord> records = ReadAll(stream);
  // Only the three short lines that are not markers give records; the 300-character ones are
  // dropped but still move the line number on.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].lineNumber, 2);
  EXPECT_EQ(records[1].lineNumber, 4);
  EXPECT_EQ(records[2].lineNumber, 9);
  EXPECT_EQ(records[2].record.Folder, "C:\\windows");
}

TEST(ThreatRecordReader, NoProcessLookupMarkIsRemovedAndRemembered) {
  // The mark /0/ is cut out wherever it stands, here at the start and inside the file name, which
  // leaves [A]:a.exe. Both records therefore agree in their fields and differ only in
  // processLookup.
  DatabaseStream stream = MakeDatabase({"[Win32Root]", "/0/[A]:a/0/.exe", "[A]:a.exe"});
  const std::vector<ThreatRecord> records = ReadAll(stream);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FALSE(records[0].processLookup);
  EXPECT_TRUE(records[1].processLookup);
  EXPECT_EQ(records[0].record.FilePart, records[1].record.FilePart);
  EXPECT_EQ(records[0].record.VirusName, records[1].record.VirusName);
  EXPECT_EQ(records[0].record.Folder, records[1].record.Folder);
}

TEST(ThreatRecordReader, MarkerOnTheLastLineEndsTheDatabase) {
  for (const char* marker : {"[Start]", "[Win32Root]", "[System32Root]", "[ProgramFiles32Root]"}) {
    SCOPED_TRACE(marker);
    DatabaseStream stream = MakeDatabase({"[A]:a.exe", marker});
    // The marker finds _end where a record would follow. The record before it must survive, and
    // the terminator must not turn into a second one.
    EXPECT_EQ(ReadAll(stream).size(), 1u);
  }
}

TEST(ThreatRecordReader, RewindsASharedStream) {
  DatabaseStream stream = MakeDatabase({"[A]:a.exe"});
  // Puts the stream at its end, where a reader that went on from the current position would find
  // nothing. The second ReadAll checks the same after a complete read.
  stream.position = stream.size();
  EXPECT_EQ(ReadAll(stream).size(), 1u);
  EXPECT_EQ(ReadAll(stream).size(), 1u);
}

TEST(ThreatRecordReader, FirstLineIsAlwaysTheHeader) {
  // A database without a header loses its first record.
  std::string text = "[A]:a.exe\r\n[B]:b.exe\r\n_end\r\n";
  DatabaseStream stream;
  stream.Assign(std::vector<std::uint8_t>(text.begin(), text.end()));
  const std::vector<ThreatRecord> records = ReadAll(stream);
  // [A]:a.exe stands where the header belongs and is skipped unparsed, so B is the only record
  // left.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].record.VirusName, "B");
}

}  // namespace
}  // namespace norvane
