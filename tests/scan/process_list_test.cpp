/*
 * Checks the running-program search and the process name comparison on a fixed table, with no real
 * process or disk involved. Snapshot supplies the entries, PresentPrograms filters them through
 * SetDisk, and FindProgramIn searches what is left, by path fragment or by MD5. The MD5 function
 * is passed in by each test, which lets one test count its calls and another choose its answers.
 * The order of the table matters, since the first match is the expected answer.
 */
#include "scan/process_list.h"

#include <gtest/gtest.h>

#include <map>

namespace norvane {
namespace {

// Counts every path with a backslash as present, so the table alone decides which entries pass.
class SetDisk : public FilePresence {
 public:
  bool IsPresent(const std::string& path) override { return path.find('\\') != std::string::npos; }
};

// Each row holds the path, the process id and the program name. The two calc.exe rows, 100 before
// 110, are there to show which match wins.
ProcessList Snapshot() {
  return {
      {"System Idle Process", 0, "[System Process]"},
      {"C:\\windows\\system32\\services.exe", 56, "services.exe"},
      {"", 70, "locked.exe"},                       // opened, path unreadable
      {"hidden.exe", 80, "hidden.exe"},             // could not be opened
      {"C:\\Apps\\NotCalc.exe", 90, "NotCalc.exe"},
      {"C:\\WINDOWS\\System32\\CALC.EXE", 100, "CALC.EXE"},
      {"D:\\other\\calc.exe", 110, "calc.exe"},
  };
}

// Ids 0, 70 and 80 drop out because their paths hold no backslash; the other four keep their
// order.
TEST(RunningProgramSearch, KeepsOnlyPresentProgramsInSnapshotOrder) {
  SetDisk disk;
  const ProcessList present = PresentPrograms(Snapshot(), disk);
  std::vector<std::uint32_t> pids;
  for (const ProcessEntry& entry : present) pids.push_back(entry.pid);
  EXPECT_EQ(pids, (std::vector<std::uint32_t>{56, 90, 100, 110}));
}

TEST(RunningProgramSearch, FragmentMatchesWithoutCaseFirstInOrderWins) {
  SetDisk disk;
  const ProcessList present = PresentPrograms(Snapshot(), disk);
  int digests = 0;
  // Counts its calls, so the check at the end can show that no file was read for a fragment
  // search.
  const auto md5Of = [&digests](const std::string&) {
    ++digests;
    return std::string("00000000000000000000000000000000");
  };
  struct Case { const char* fragment; const char* found; } cases[] = {
      {"\\calc.exe", "C:\\WINDOWS\\System32\\CALC.EXE"},   // not NotCalc.exe, first of two
      {"\\CALC.EXE", "C:\\WINDOWS\\System32\\CALC.EXE"},
      {"d:\\other\\", "D:\\other\\calc.exe"},
      {"\\hidden.exe", ""},                                  // failed the presence test
      {"\\missing.exe", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FindProgramIn(present, c.fragment, "", md5Of), c.found) << c.fragment;
  EXPECT_EQ(digests, 0) << "a fragment search takes no digest";
}

TEST(RunningProgramSearch, Md5MatchesExactlyWhenNoFragmentIsGiven) {
  SetDisk disk;
  const ProcessList present = PresentPrograms(Snapshot(), disk);
  const std::map<std::string, std::string> digests = {
      {"C:\\Apps\\NotCalc.exe", "0123456789abcdef0123456789abcdef"},
      {"C:\\WINDOWS\\System32\\CALC.EXE", "ffffffffffffffffffffffffffffffff"},
      {"D:\\other\\calc.exe", "ffffffffffffffffffffffffffffffff"},
  };
  // A path without an entry, here services.exe, gets a digest that none of the searches below ask
  // for.
  const auto md5Of = [&](const std::string& path) {
    const auto found = digests.find(path);
    return found == digests.end() ? std::string("d41d8cd98f00b204e9800998ecf8427e") : found->second;
  };
  EXPECT_EQ(FindProgramIn(present, "", "ffffffffffffffffffffffffffffffff", md5Of), "C:\\WINDOWS\\System32\\CALC.EXE");
  EXPECT_EQ(FindProgramIn(present, "", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", md5Of), "") << "MD5 texts compare exactly";
  // With neither a fragment nor an MD5 the answer is empty, not the first program in the list.
  EXPECT_EQ(FindProgramIn(present, "", "", md5Of), "");
}

// The name must match as a whole: "evil" does not find "evil.exe", and "evil.exe" does not find
// "notevil.exe". A name with a folder part, such as "SUB\EVIL.EXE", matches against the full
// program name.
TEST(TerminateByName, ProgramNameOrItsLastComponentWithoutAsciiCase) {
  struct Case { const char* exeName; const char* name; bool matches; } cases[] = {
      {"evil.exe", "EVIL.EXE", true},
      {"C:\\x\\Evil.Exe", "evil.exe", true},
      {"sub\\evil.exe", "SUB\\EVIL.EXE", true},
      {"notevil.exe", "evil.exe", false},
      {"evil.exe", "evil", false},
      {"\xC4vil.exe", "\xE4vil.exe", false},   // only ASCII letters fold
  };
  for (const Case& c : cases) EXPECT_EQ(ProcessNameMatches(c.exeName, c.name), c.matches) << c.exeName << " / " << c.name;
}

}  // namespace
}  // namespace norvane
