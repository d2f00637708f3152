// nvscan's command line: every option, and the combinations it refuses.
#include "nvscan_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvane {
namespace {

struct Parsed {
  bool ok = false;
  NvscanArguments arguments;
  std::string error;
};

Parsed Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "nvscan");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  Parsed parsed;
  parsed.ok = ParseNvscanArguments(static_cast<int>(argv.size()), argv.data(), parsed.arguments, parsed.error);
  return parsed;
}

TEST(NvscanArguments, AcceptedCommandLines) {
  struct Case {
    std::vector<std::string> words;
    std::string database;
    bool reportOnly, quarantine, fix;
    NvscanFormat format;
  };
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
    SCOPED_TRACE(::testing::PrintToString(c.words));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.arguments.database, c.database);
    EXPECT_EQ(parsed.arguments.reportOnly, c.reportOnly);
    EXPECT_EQ(parsed.arguments.quarantine, c.quarantine);
    EXPECT_EQ(parsed.arguments.fix, c.fix);
    EXPECT_EQ(parsed.arguments.format, c.format);
  }
}

TEST(NvscanArguments, RefusedCommandLines) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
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

TEST(NvscanArguments, UsageNamesEveryOption) {
  const std::string usage = kNvscanUsage;
  for (const char* option : {"--db", "--report-only", "--format", "--quarantine", "--fix"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace norvane
