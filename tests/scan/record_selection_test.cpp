// Which records a scan limited to some folder rows checks, read from a
// database as the scan reads it: markers, "/0/", MD5 prefixes and all.
#include "scan/record_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/threat_record.h"

namespace norvane {
namespace {

const SystemFolders kFolders{"C:\\Windows", "C:\\Windows\\System32", "C:\\Program Files"};

// Expands as a machine would, so only the text as written can tell the rows.
std::string ExpandAll(const std::string& text) {
  std::string out = text;
  for (const char* placeholder : {"%%WinTemp%%", "%%wt%%", "%%pf%%", "%%df%%", "%%root%%"}) {
    for (std::size_t at = out.find(placeholder); at != std::string::npos; at = out.find(placeholder)) {
      out.replace(at, std::char_traits<char>::length(placeholder), "C:\\Machine");
    }
  }
  return out;
}

struct Line {
  std::string text;
  enum { Marker, In, Out } expected;
};

// Names of the records of the lines that take part with the ticked rows.
std::vector<std::string> TakingPart(const std::vector<Line>& lines, const ScanFolderRowSet& ticked,
                                    std::vector<std::string>* expected) {
  std::string text = "15.12.2026 Norvane Pro DB, Upd 12\r\n";
  for (const Line& line : lines) {
    text += line.text + "\r\n";
    if (expected && line.expected == Line::In) expected->push_back(line.text);
  }
  text += "_end\r\n";
  DatabaseStream stream;
  stream.Assign(std::vector<std::uint8_t>(text.begin(), text.end()));
  ThreatRecordReader reader(stream, kFolders, ExpandAll);
  std::vector<std::string> taking;
  ThreatRecord record;
  while (reader.Next(record)) {
    if (RecordTakesPart(record, ticked)) taking.push_back(lines[record.lineNumber - 2].text);
  }
  return taking;
}

// Every row ticked but WinTemp (0), CommonFilesFolder (1), the desktop (2) and
// TemplatesFolder (13).
ScanFolderRowSet TickedForTheTable() {
  ScanFolderRowSet ticked;
  ticked.set();
  for (int row : {0, 1, 2, 13}) ticked.reset(row);
  return ticked;
}

const std::vector<Line>& TableLines() {
  static const std::vector<Line> lines = {
      {"[Start]", Line::Marker},
      {"[Long]:%%WinTemp%%\\a.exe", Line::Out},
      {"[Short]:%%wt%%\\b.exe", Line::Out},
      {"/0/[NoLookup]:%%wt%%\\c.exe", Line::Out},
      {"[Ticked]:%%pf%%\\d.exe", Line::In},
      {"[DesktopShort]:%%df%%\\e.exe", Line::Out},
      {"[DesktopLong]:%%DesktopFolder%%\\f.exe", Line::Out},
      {"[SystemOnlyLongForm]:%%TemplatesFolder%%\\g.dot", Line::Out},
      {"[TickedShortForm]:%%cdf%%\\h.lnk", Line::In},
      {"[Folder]:%%wt%%\\nest\\\\", Line::Out},
      {"[Wildcard]:%%wt%%\\k<>.exe", Line::Out},
      // Several placeholders: one unticked row is enough to leave the record out.
      {"[Both]:%%root%%\\%%wt%%\\m.exe", Line::Out},
      {"[RootAndUser]:%%root%%\\Documents and Settings\\%%user%%\\n.exe", Line::In},
      {"[Path]:C:\\tools\\p.exe", Line::In},
      {"[Bare]:q.exe", Line::In},
      {"[Range]:r??1?3?.exe", Line::In},
      {"[WrongCase]:%%WINTEMP%%\\s.exe", Line::In},
      {"/0123456789abcdef0123456789abcdef/[Md5Only]::", Line::In},
      // The marker's folders have no row: records under them take part, even
      // under the Program Files folder whose Common Files row is unticked.
      {"[ProgramFiles32Root]\\Common Files", Line::Marker},
      {"[UnderMarker]:t.dll", Line::In},
      {"[UnderMarkerFolder]:Evil\\\\", Line::In},
      {"[UnderMarkerNamed]:%%wt%%\\u.exe", Line::Out},
      {"[Win32Root]\\Temp", Line::Marker},
      {"[UnderWin32Root]:v.exe", Line::In},
      // A placeholder in the marker's own text names its row.
      {"[Start]", Line::Marker},
      {"[Win32Root]%%wt%%", Line::Marker},
      {"[MarkerNamesRow]:w.exe", Line::Out},
  };
  return lines;
}

TEST(RecordSelection, RecordsTakePartByTheRowsTheyName) {
  std::vector<std::string> expected;
  const std::vector<std::string> taking = TakingPart(TableLines(), TickedForTheTable(), &expected);
  EXPECT_EQ(taking, expected);
}

TEST(RecordSelection, AllRowsTickedTakesEveryRecordNoneTakesThoseWithoutRows) {
  std::vector<std::string> every;
  for (const Line& line : TableLines()) {
    if (line.expected != Line::Marker) every.push_back(line.text);
  }
  ScanFolderRowSet all;
  all.set();
  EXPECT_EQ(TakingPart(TableLines(), all, nullptr), every);

  const std::vector<std::string> none = TakingPart(TableLines(), ScanFolderRowSet(), nullptr);
  EXPECT_EQ(none, (std::vector<std::string>{"[Path]:C:\\tools\\p.exe", "[Bare]:q.exe", "[Range]:r??1?3?.exe",
                                            "[WrongCase]:%%WINTEMP%%\\s.exe",
                                            "/0123456789abcdef0123456789abcdef/[Md5Only]::", "[UnderMarker]:t.dll",
                                            "[UnderMarkerFolder]:Evil\\\\", "[UnderWin32Root]:v.exe"}));
}

}  // namespace
}  // namespace norvane
