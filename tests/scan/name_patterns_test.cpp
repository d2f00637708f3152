#include "scan/name_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/path_text.h"

namespace norvane {
namespace {

std::vector<std::string> RangeNames(const std::string& path) {
  std::vector<std::string> names;
  ExpandRange(path, [&](const RangeCandidate& c) {
    names.push_back(c.name);
    return true;
  });
  return names;
}

using Names = std::vector<std::string>;

TEST(ExpandRange, LettersNumbersAndTheirCombinations) {
  const struct {
    const char* name;
    Names expected;
  } cases[] = {
      {"x??a?d?.exe", {"xa.exe", "xb.exe", "xc.exe"}},
      {"x??1?4?.exe", {"x1.exe", "x2.exe", "x3.exe"}},
      {"x??a1?c3?.exe", {"xa1.exe", "xa2.exe", "xb1.exe", "xb2.exe"}},
      {"x??p?t?.exe", {"xp.exe", "xr.exe", "xs.exe", "xq.exe"}},  // q stands after s
      {"x??a?a?.exe", {"xa.exe"}},                                // equal bounds: the lower one
      {"x??5?5?.exe", {"x5.exe"}},
      {"x??a?b?.exe", {"xa.exe"}},
      {"x??d?a?.exe", {"xd.exe"}},  // downwards: only the first
      // Downwards from 12 to 2: only the lower bound, as for d down to a. Only the
      // upper bound's own digits are taken out; removing every "2" of the range
      // text would cut the lower bound to 1 and give x1.exe, a file the record
      // never named.
      {"x??12?2?.exe", {"x12.exe"}},
      {"x??y?z?.exe", {"xy.exe"}},  // z is never generated
      {"x??8?11?.exe", {"x8.exe", "x9.exe", "x10.exe"}},
      {"x??.exe", {"x.exe"}},                       // no range text at all
      {"x??a?.exe", {"x.exe"}},                     // no upper bound: one pass without the letter
      {"x??A?D?.exe", {"xAD.exe"}},                 // capitals are not range letters
      {"x??99999999999?3?.exe", {"x0.exe"}},        // a lower bound past 32 bits: one pass with 0
      {"x??5?99999999999?.exe", {"x5.exe"}},        // an upper bound past 32 bits: the lower bound once
      {"x??1?3?", {"x1", "x2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RangeNames(std::string("C:\\d\\") + c.name), c.expected);
    EXPECT_EQ(RangeCandidateCount(std::string("C:\\d\\") + c.name), c.expected.size()) << "counted alike";
  }
}

// The count is worked out, never made: a downloaded record may name billions.
TEST(RangeCandidateCount, LargeRangesAreCountedWithoutExpanding) {
  const struct {
    const char* name;
    std::uint64_t count;
  } cases[] = {
      {"x??0?2000000000?.exe", 2000000000u},
      {"x??a0?z2147483647?.exe", std::uint64_t{25} * 2147483647u},  // letters times numbers
      {"x??0?100000?.exe", 100000u},
      {"x??1?100001?.exe", 100000u},
      {"x??0?100001?.exe", 100001u},
      {"plain.exe", 0u},
  };
  for (const auto& c : cases) EXPECT_EQ(RangeCandidateCount(std::string("C:\\d\\") + c.name), c.count) << c.name;
}

TEST(ExpandRange, CandidatesCarryTheirPathAndThreatName) {
  std::vector<RangeCandidate> got;
  ExpandRange("C:\\Win\\sys??a?c?.dll", [&](const RangeCandidate& c) {
    got.push_back(c);
    return true;
  });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].path, "C:\\Win\\sysa.dll");
  EXPECT_EQ(got[0].virusName, "Sys32.sysa");
  EXPECT_EQ(got[1].path, "C:\\Win\\sysb.dll");
  EXPECT_EQ(got[1].virusName, "Sys32.sysb");
}

TEST(ExpandRange, VisitorStopsTheLoops) {
  int visits = 0;
  ExpandRange("C:\\d\\x??0?2000000000?.exe", [&](const RangeCandidate&) { return ++visits < 3; });
  EXPECT_EQ(visits, 3);
}

TEST(ExpandRange, NameWithoutRangeMarkGivesNothing) {
  EXPECT_TRUE(RangeNames("C:\\d??\\x?a?c?.exe").empty());
  EXPECT_FALSE(IsRangeName("C:\\d??\\x?a?c?.exe"));
  EXPECT_TRUE(IsRangeName("C:\\d\\x??a?c?.exe"));
}

TEST(NamePatternKind, FirstMarkWins) {
  const struct {
    const char* name;
    NamePatternKind kind;
  } cases[] = {
      {"svc<>.exe", NamePatternKind::Wildcard},
      {"a&b<>?randomA", NamePatternKind::Wildcard},
      {"svc&0123456789!.exe", NamePatternKind::StemAndCharacters},
      {"a&b?", NamePatternKind::StemAndCharacters},
      {"ab?cd?.exe", NamePatternKind::OrderedFragments},
      {"randomA?", NamePatternKind::OrderedFragments},
      {"randomA", NamePatternKind::AppendedLetter},
      {"randoma", NamePatternKind::None},
      {"plain.exe", NamePatternKind::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NamePatternKindOf(c.name), c.kind);
  }
}

TEST(FitsCharacterSpec, RequiredFragmentsInOrderAndAllowedCharacters) {
  const struct {
    const char* candidate;
    const char* spec;
    bool fits;
  } cases[] = {
      {"20481.exe", "0123456789!.exe", true},
      {"q.exe", "0123456789!.exe", false},
      {".exe", "0123456789!.exe", true},  // nothing but the extension after the stem
      {"123.exe", "0123456789!.exe", true},
      {"123.EXE", "0123456789!.exe", true},
      {"123.com", "0123456789!.exe", false},
      {"ab12cd.exe", "0123456789!ab!cd!.exe", true},
      {"cd12ab.exe", "0123456789!ab!cd!.exe", false},  // both fragments, reverse order
      {"ab12.exe", "0123456789!ab!cd!.exe", false},    // one fragment missing
      {"ab12cdz.exe", "0123456789!ab!cd!.exe", false}, // z is not in the set
      {"cab", "abc", true},                            // no "!": characters only
      {"abd", "abc", false},
      {"", "abc", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.candidate) + " / " + c.spec);
    EXPECT_EQ(FitsCharacterSpec(c.candidate, c.spec), c.fits);
  }
}

TEST(OrderedFragments, PiecesBeforeEachMark) {
  EXPECT_EQ(OrderedFragments("ab?cd?.exe"), (Names{"ab", "cd"}));
  EXPECT_EQ(OrderedFragments("ab?"), (Names{"ab"}));
  EXPECT_TRUE(OrderedFragments("plain.exe").empty());
}

TEST(OrderedFragments, PositionsNeverGoBack) {
  const struct {
    const char* name;
    Names fragments;
    bool holds;
  } cases[] = {
      {"xxabyycd.exe", {"ab", "cd"}, true},
      {"XXABYYCD.EXE", {"ab", "cd"}, true},
      {"cdab.exe", {"ab", "cd"}, false},
      {"abcd.exe", {"abc", "ab"}, true},  // the same starting position is allowed
      {"abcd.exe", {"ab", "zz"}, false},
      {"abcd.exe", {""}, false},  // an empty fragment is never found
      {"abcd.exe", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HoldsOrderedFragments(c.name, c.fragments), c.holds);
  }
}

TEST(AppendedLetterTwin, LetterBeforeTheExtensionAfterTheThirdCharacter) {
  const struct {
    const char* path;
    const char* twin;
  } cases[] = {
      {"C:\\Windows\\svchosta.exe", "c:\\windows\\svchost.exe"},
      {"C:\\X\\SVCHOSTA.EXE", "c:\\x\\svchost.exe"},
      {"C:\\x\\abca.exe", "c:\\x\\abc.exe"},
      {"C:\\x\\aba.exe", ""},  // at the third character: too early
      {"C:\\x\\notepad.exe", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(AppendedLetterTwin(c.path), c.twin);
  }
}

// Programs of the inventory that are files in their folders; the listing of a
// folder names its programs, a name holding ";" as it stands.
class ProgramTable : public PatternEnvironment {
 public:
  explicit ProgramTable(Names programs) : programs_(std::move(programs)) {}
  bool FileExists(const std::string& path) override {
    for (const std::string& program : programs_)
      if (EqualsIgnoringCase(program, path)) return true;
    return false;
  }
  std::string WildcardListing(const std::string& pattern) override {
    std::string listing;
    for (const std::string& program : programs_)
      if (EqualsIgnoringCase(FolderOf(program), FolderOf(pattern))) listing += program + ";";
    return listing;
  }
  std::size_t InventorySize() override { return programs_.size(); }
  const std::string& InventoryLine(std::size_t index) override { return programs_[index]; }
  std::string ResolveInventoryLine(std::size_t index) override { return programs_[index]; }

 private:
  Names programs_;
};

// ";" is legal in file names but ends an entry of the expansion: a program
// named with it is left out rather than split, which would have the scan test
// its pieces ("x.exe" in the current folder).
TEST(ExpandNamePattern, LeavesOutPathsHoldingTheSeparator) {
  const struct {
    const char* record;
    Names programs;
    Names expected;
  } cases[] = {
      {"C:\\d\\svc<>.exe", {"C:\\d\\svc1;x.exe", "C:\\d\\svc2.exe"}, {"C:\\d\\svc2.exe"}},
      {"C:\\d\\ab?cd?.exe", {"C:\\d\\abcd;x.exe", "C:\\d\\abcd.exe"}, {"C:\\d\\abcd.exe"}},
      {"C:\\d;e\\svc&0123456789!.exe", {"C:\\d;e\\svc1.exe"}, {}},
      {"C:\\d\\randomA", {"C:\\d\\note;a.exe", "C:\\d\\note;.exe"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    ProgramTable table(c.programs);
    EXPECT_EQ(SplitPathList(ExpandNamePattern(c.record, table)), c.expected);
  }
}

TEST(SplitPathList, EntriesEndWithSemicolons) {
  EXPECT_EQ(SplitPathList("C:\\a.exe;C:\\b.exe;"), (Names{"C:\\a.exe", "C:\\b.exe"}));
  EXPECT_EQ(SplitPathList("C:\\a.exe;;C:\\b.exe"), (Names{"C:\\a.exe", "C:\\b.exe"}));
  EXPECT_TRUE(SplitPathList("").empty());
}

}  // namespace
}  // namespace norvane
