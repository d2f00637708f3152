// nvscan's command line: every option, and the combinations it refuses.
#include "nvscan_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvane {
namespace {

// What one call of the parser gave back: its return value and the two objects it fills. For a
// refused command line the tests look at ok and error alone.
struct Parsed {
  bool ok = false;
  NvscanArguments arguments;
  std::string error;
};

// Takes the words by value because argv needs writable characters: each pointer goes into a string
// of this copy, which lives until the function returns. The program name must be inserted before
// the pointers are collected, as inserting later would move the strings. For {"--db", "x.dat"} the
// parser gets a count of 3, with "nvscan" at index 0. No null pointer closes the array, so the
// count alone marks its end.
Parsed Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "nvscan");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  Parsed parsed;
  parsed.ok = ParseNvscanArguments(static_cast<int>(argv.size()), argv.data(), parsed.arguments, parsed.error);
  return parsed;
}

// Covers options that go together, in differing orders. --quarantine and --fix may be combined,
// and a repeated option is no error: of "--format tsv --format text" the last one counts, giving
// Text.
TEST(NvscanArguments, AcceptedCommandLines) {
  struct Case {
    std::vector<std::string> words;
    std::string database;
    bool reportOnly, quarantine, fix;
    NvscanFormat format;
  };
  // The first row fixes the defaults: no database name, no switches set and text output.
  const Case cases[] = {
      {{}, "", false, false, false, NvscanFormat::Text},
      {{"--db", "x.dat", "--report-only", "--format", "tsv"}, "x.dat", true, false, false, NvscanFormat::Tsv},
      {{"--quarantine"}, "", false, true, false, NvscanFormat::Text},
      {{"--fix"}, "", false, false, true, NvscanFormat::Text},
      {{"--fix", "--db", "y.dat", "--quarantine"}, "y.dat", false, true, true, NvscanFormat::Text},
      {{"--quarantine", "--fix", "--format", "tsv", "--format", "text"}, "", false, true, true, NvscanFormat::Text},
  };
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.words);
    // Prints the words with a failure, which otherwise would not tell which row of the table it
    // came from.
    SCOPED_TRACE(::testing::PrintToString(c.words));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.arguments.database, c.database);
    EXPECT_EQ(parsed.arguments.reportOnly, c.reportOnly);
    EXPECT_EQ(parsed.arguments.quarantine, c.quarantine);
    EXPECT_EQ(parsed.arguments.fix, c.fix);
    EXPECT_EQ(parsed.arguments.format, c.format);
  }
}

// Compares whole messages, so a change of wording in the parser needs the same change here.
TEST(NvscanArguments, RefusedCommandLines) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  // "--db" as the last word has no value, while "--db" followed by an empty word has one that is
  // no file name, hence two messages. Options are matched exactly, in lower case and without an
  // "=value" form. The --report-only conflict reads the same whichever option comes first.
  const Case cases[] = {
      {{"--db"}, "--db needs a value"},
      {{"--db", ""}, "--db needs a file name"},
      {{"--format", "xml"}, "unknown format \"xml\" (text or tsv)"},
      {{"--quarantine=yes"}, "unknown argument \"--quarantine=yes\""},
      {{"--FIX"}, "unknown argument \"--FIX\""},
      // A report changes nothing, so it cannot also quarantine or clean.
      {{"--report-only", "--fix"}, "--report-only changes nothing, so it cannot go with --fix"},
      {{"--quarantine", "--report-only"}, "--report-only changes nothing, so it cannot go with --quarantine"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.words);
    SCOPED_TRACE(::testing::PrintToString(c.words));
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error, c.error);
  }
}

// The quarantine commands scan nothing; --format still chooses how the list looks.
TEST(NvscanArguments, QuarantineCommands) {
  struct Case {
    std::vector<std::string> words;
    bool list;
    int restore;
    NvscanFormat format;
  };
  // While listing, restoreEntry stays 0, which can't be mistaken for an entry because entries
  // count from 1. Leading zeros don't make a number octal: "0012" is entry 12, where octal would
  // give 10.
  const Case accepted[] = {
      {{"--list-quarantine"}, true, 0, NvscanFormat::Text},
      {{"--format", "tsv", "--list-quarantine"}, true, 0, NvscanFormat::Tsv},
      {{"--restore", "1"}, false, 1, NvscanFormat::Text},
      {{"--restore", "0012"}, false, 12, NvscanFormat::Text},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Parsed parsed = Parse(c.words);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.arguments.listQuarantine, c.list);
    EXPECT_EQ(parsed.arguments.restoreEntry, c.restore);
    EXPECT_EQ(parsed.arguments.format, c.format);
  }

  const std::string needsNumber = "--restore needs an entry number (1, 2, ... as --list-quarantine prints them)";
  // A missing number, zero, a negative number, trailing letters and a number too large for an int
  // (9999999999 is above 2147483647) all get the same message. The conflict rows put the
  // quarantine command both before and after the other option, and the message still starts with
  // the command.
  const struct {
    std::vector<std::string> words;
    std::string error;
  } refused[] = {
      {{"--restore"}, needsNumber},
      {{"--restore", "0"}, needsNumber},
      {{"--restore", "-1"}, needsNumber},
      {{"--restore", "2x"}, needsNumber},
      {{"--restore", "9999999999"}, needsNumber},
      {{"--list-quarantine", "--restore", "1"}, "--list-quarantine and --restore are two commands: give one"},
      {{"--list-quarantine", "--db", "x.dat"}, "--list-quarantine scans nothing, so it cannot go with --db"},
      {{"--restore", "1", "--fix"}, "--restore scans nothing, so it cannot go with --fix"},
      {{"--quarantine", "--restore", "3"}, "--restore scans nothing, so it cannot go with --quarantine"},
      {{"--report-only", "--list-quarantine"}, "--list-quarantine scans nothing, so it cannot go with --report-only"},
      {{"--update", "--fix"}, "--update goes alone"},
      {{"--db", "x.dat", "--update"}, "--update goes alone"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Parsed parsed = Parse(c.words);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error, c.error);
  }
}

// --report writes the full report log; --sections chooses what it covers.
TEST(NvscanArguments, ReportCommand) {
  const struct {
    std::vector<std::string> words;
    std::string database;
    // The braces in the rows below fill this in the order infected, processes, startup, services,
    // so "startup,infected" is {true, false, true, false}.
    ReportSections sections;
  } accepted[] = {
      {{"--report", "out.txt"}, "", {true, true, true, true}},
      {{"--db", "x.dat", "--report", "out.txt", "--sections", "services"}, "x.dat", {false, false, false, true}},
      {{"--sections", "startup,infected", "--report", "out.txt"}, "", {true, false, true, false}},
      {{"--report", "out.txt", "--sections", "processes,processes"}, "", {false, true, false, false}},
      {{"--report", "out.txt", "--sections", ""}, "", {false, false, false, false}},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Parsed parsed = Parse(c.words);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.arguments.report, "out.txt");
    EXPECT_EQ(parsed.arguments.database, c.database);
    const ReportSections& s = parsed.arguments.sections;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. Comparing the four flags as one vector shows them all together when a row fails.
    EXPECT_EQ((std::vector<bool>{s.infected, s.processes, s.startup, s.services}),
              (std::vector<bool>{c.sections.infected, c.sections.processes, c.sections.startup, c.sections.services}));
  }

  // The end shared by every unknown-section message, so the rows below differ only in the name
  // they quote.
  const std::string unknown = " (infected, processes, startup, services, comma-separated)";
  // A trailing comma leaves an empty last name, which is refused although a wholly empty list is
  // not. A semicolon separates nothing, so "infected;services" is looked up as one name. "--format
  // text" is refused although text is the default: what counts is that the option was given, not
  // its value. Together with --list-quarantine, the message is the one for --report.
  const struct {
    std::vector<std::string> words;
    std::string error;
  } refused[] = {
      {{"--report"}, "--report needs a file name"},
      {{"--report", ""}, "--report needs a file name"},
      {{"--report", "a.txt", "--sections"}, "--sections needs a list of sections"},
      {{"--report", "a.txt", "--sections", "infected,"}, "unknown section \"\"" + unknown},
      {{"--report", "a.txt", "--sections", "Infected"}, "unknown section \"Infected\"" + unknown},
      {{"--report", "a.txt", "--sections", "infected;services"}, "unknown section \"infected;services\"" + unknown},
      {{"--sections", "infected"}, "--sections chooses the sections of --report FILE: give --report too"},
      {{"--report", "a.txt", "--fix"}, "--report writes the full report log, so it cannot go with --fix"},
      {{"--report-only", "--report", "a.txt"}, "--report writes the full report log, so it cannot go with --report-only"},
      {{"--report", "a.txt", "--format", "text"}, "--report writes the full report log, so it cannot go with --format"},
      {{"--list-quarantine", "--report", "a.txt"},
       "--report writes the full report log, so it cannot go with --list-quarantine"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Parsed parsed = Parse(c.words);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error, c.error);
  }
}

// --full looks for copies after the scan; --drives names its drives as roots.
TEST(NvscanArguments, FullScanDrives) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    std::vector<std::string> drives;
    std::string error;
  };
  const Case cases[] = {
      {{"--full"}, true, {}, ""},
      {{"--full", "--drives", "C:,d,E:\\", "--fix"}, true, {"C:\\", "D:\\", "E:\\"}, ""},
      {{"--drives", "C:", "--full", "--report-only", "--format", "tsv"}, true, {"C:\\"}, ""},
      {{"--drives", "C:"}, false, {}, "--drives chooses the drives of --full: give --full too"},
      {{"--full", "--drives"}, false, {}, "--drives needs a list of drives (C:,D:)"},
      {{"--full", "--drives", "C:,"}, false, {}, "--drives takes drive letters, comma-separated (C:,D:), not \"\""},
      {{"--full", "--drives", "CD"}, false, {}, "--drives takes drive letters, comma-separated (C:,D:), not \"CD\""},
      {{"--full", "--drives", "1:"}, false, {}, "--drives takes drive letters, comma-separated (C:,D:), not \"1:\""},
      {{"--full", "--report", "x.txt"}, false, {}, "--report writes the full report log, so it cannot go with --full"},
      {{"--full", "--list-quarantine"}, false, {}, "--list-quarantine scans nothing, so it cannot go with --full"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.words);
    SCOPED_TRACE(::testing::PrintToString(c.words));
    EXPECT_EQ(parsed.ok, c.ok);
    EXPECT_EQ(parsed.error, c.error);
    // A refused command line promises nothing about the arguments, so they are checked for
    // accepted rows only.
    if (c.ok) {
      EXPECT_TRUE(parsed.arguments.full);
      EXPECT_EQ(parsed.arguments.drives, c.drives);
    }
  }
}

// --only names folder rows by their long placeholder without the %%, in any case.
TEST(NvscanArguments, OnlyFolderRows) {
  // The numbers in rows are positions, from 0, in the list of names spelled out in the error text
  // below: WinTemp is 0, DesktopFolder 2, MyDocuments 18, root 19 and LocalAppdataFolder 20.
  // Inserting a row before any of these shifts the numbers expected here.
  const struct {
    std::vector<std::string> words;
    std::vector<int> rows;
  } accepted[] = {
      {{"--only", "WinTemp"}, {0}},
      {{"--only", "wintemp,ROOT,LocalAppdataFolder"}, {0, 19, 20}},
      {{"--only", "DesktopFolder,desktopfolder"}, {2}},
      {{"--report-only", "--only", "MyDocuments", "--format", "tsv"}, {18}},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Parsed parsed = Parse(c.words);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.arguments.onlyGiven);
    // A set has neither order nor duplicates, so "DesktopFolder,desktopfolder" must equal the set
    // holding just row 2.
    ScanFolderRowSet expected;
    for (int row : c.rows) expected.set(row);
    EXPECT_EQ(parsed.arguments.onlyRows, expected);
  }
  // onlyGiven is what tells a command line without --only from one that chose rows.
  EXPECT_FALSE(Parse({}).arguments.onlyGiven);

  const std::string rows =
      " (rows, comma-separated: WinTemp, CommonFilesFolder, DesktopFolder, PersonalFolder, FavoritesFolder, "
      "StartupFolder, StartmenuFolder, CommonStartmenuFolder, CommonProgramsFolder, CommonStartupFolder, "
      "CommonDesktopdirectoryFolder, CommonAppdataFolder, AppdataFolder, TemplatesFolder, InternetCacheFolder, "
      "CookiesFolder, HistoryFolder, ProfileFolder, MyDocuments, root, LocalAppdataFolder)";
  // Names are not trimmed, so " root" with its leading blank is unknown. Unlike --sections, --only
  // refuses an empty list, as it does the empty name after a trailing comma.
  const struct {
    std::vector<std::string> words;
    std::string error;
  } refused[] = {
      {{"--only"}, "--only needs a list of folder rows (WinTemp, root, ... comma-separated)"},
      {{"--only", "wt"}, "unknown folder row \"wt\"" + rows},   // short forms name no row
      {{"--only", "%%WinTemp%%"}, "unknown folder row \"%%WinTemp%%\"" + rows},
      {{"--only", "user"}, "unknown folder row \"user\"" + rows},
      {{"--only", "ShellDesktop"}, "unknown folder row \"ShellDesktop\"" + rows},
      {{"--only", ""}, "unknown folder row \"\"" + rows},
      {{"--only", "WinTemp,"}, "unknown folder row \"\"" + rows},
      {{"--only", "WinTemp, root"}, "unknown folder row \" root\"" + rows},
      {{"--only", "root", "--report", "a.txt"}, "--report writes the full report log, so it cannot go with --only"},
      {{"--only", "root", "--list-quarantine"}, "--list-quarantine scans nothing, so it cannot go with --only"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Parsed parsed = Parse(c.words);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(NvscanArguments, UsageNamesEveryOption) {
  const std::string usage = kNvscanUsage;
  // "--report " is searched with its trailing blank because "--report" alone would also be found
  // inside "--report-only", and the test would pass with the option left out of the usage text.
  for (const char* option : {"--db", "--report-only", "--format", "--quarantine", "--fix", "--list-quarantine",
                             "--restore", "--update", "--report ", "--sections", "--full", "--drives", "--only"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace norvane
