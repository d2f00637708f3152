/*
 * Checks which questions a folder listing may settle and which must go on to the exact test.
 * TableLister answers from tables and counts its listings, while CountingExact keeps the paths it
 * was asked. The tests compare both records with the answers, so a right answer reached by a
 * needless question still fails. Both records build up over calls, so a test that looks at single
 * paths clears the asked list before each one.
 */
#include "scan/listing_presence.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/path_text.h"
#include "counting_presence.h"

namespace norvane {
namespace {

// Folders as tables of names; counts how often each folder is listed.
class TableLister : public FolderLister {
 public:
  // Tables and counts are keyed by the lower-cased folder with its closing backslash, so a table
  // entered with capitals would not be found. The call is counted before the lookup, which makes
  // failed listings count too.
  std::optional<std::vector<std::string>> NamesStartingWith(const std::string& folder, char first) override {
    ++listings[ToLowerAscii(folder) + first];
    const auto found = folders.find(ToLowerAscii(folder));
    std::vector<std::string> names;
    if (found == folders.end()) {
      // No value stands for a folder that could not be listed, an empty list for one that does not
      // exist. The first leaves the answer open, the second settles it as absent.
      if (unlistable.count(ToLowerAscii(folder))) return std::nullopt;
      return names;
    }
    for (const std::string& name : found->second) {
      if (!name.empty() && ToLowerAscii(name.substr(0, 1)) == ToLowerAscii(std::string(1, first))) names.push_back(name);
    }
    return names;
  }
  std::map<std::string, std::vector<std::string>> folders;
  std::set<std::string> unlistable;
  std::map<std::string, int> listings;
};

TEST(ListingPresence, ComparableNames) {
  // An empty second field means that no name fit for comparing comes out, as for "..." where
  // trimming dots leaves nothing.
  struct Case { const char* name; const char* comparable; } cases[] = {
      {"RpcSs.exe", "rpcss.exe"}, {"a.exe  ", "a.exe"}, {"a.exe. .", "a.exe"},
      {"a.exe [d41d8] [12", "a.exe [d41d8] [12"}, {"PROGRA~1", ""}, {"a*.exe", ""}, {"a:b", ""},
      {"\xE4.exe", ""}, {"...", ""}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ComparableName(c.name), c.comparable) << c.name;
}

TEST(ListingPresence, AnswersAbsentFromOneListingPerFolderAndLetter) {
  TableLister lister;
  lister.folders["c:\\windows\\system32\\"] = {"rpcss.exe", "regsvr32.exe", "svchost.exe"};
  CountingExact exact;
  ListingFilePresence presence(lister, exact);
  const std::string line = "C:\\windows\\system32\\rpcss.exe [d41d8cd98f00b204e9800998ecf8427e] [123]";
  int present = 0;
  // Stops one character after the folder, so each shortened path still has a name starting with r.
  for (std::size_t n = line.size(); n > std::string("C:\\windows\\system32\\").size(); --n) {
    present += presence.IsPresent(line.substr(0, n));
  }
  EXPECT_EQ(present, 2) << "with and without the space after it, as the system ignores it";
  EXPECT_EQ(exact.asked, (std::vector<std::string>{"C:\\windows\\system32\\rpcss.exe ",
                                                   "C:\\windows\\system32\\rpcss.exe"}))
      << "only the listed name goes to the exact test";
  // One listing under the letter r serves all the shortened paths; a second one would raise the
  // count or add a key.
  EXPECT_EQ(lister.listings, (std::map<std::string, int>{{"c:\\windows\\system32\\r", 1}}));
}

TEST(ListingPresence, EverythingUncertainGoesToTheExactTest) {
  TableLister lister;
  lister.folders["c:\\d\\"] = {"A.exe", "LONGNA~1.EXE"};
  lister.unlistable = {"c:\\locked\\"};
  CountingExact exact;
  ListingFilePresence presence(lister, exact);
  struct Case { const char* path; bool exact; } cases[] = {
      {"C:\\D\\a.EXE", true},          // listed, in another case
      {"C:\\d\\a.exe .", true},        // the system ignores the trailing space and dots
      {"C:\\d\\b.exe", false},         // not listed: absent without asking
      {"C:\\missing\\a.exe", false},   // a folder that does not exist lists nothing
      {"C:\\locked\\a.exe", true},     // could not be listed
      {"C:\\d\\LONGNA~2.EXE", true},   // could be a short name
      {"C:\\d\\a*.exe", true},
      {"C:\\d\\\xE4.exe", true},
      {"C:\\d\\ a.exe", true},
      {"a.exe", true},                 // relative
      {"\\\\server\\share\\a.exe", true},
      {"C:/d/b.exe", true},
  };
  for (const Case& c : cases) {
    exact.asked.clear();
    const bool answer = presence.IsPresent(c.path);
    // The flag serves both checks: a path passed on must come back present, and one settled by the
    // listing must come back absent.
    EXPECT_EQ(exact.asked.size(), c.exact ? 1u : 0u) << c.path;
    EXPECT_EQ(answer, c.exact) << c.path;
  }
  exact.asked.clear();
  EXPECT_FALSE(presence.IsPresent("C:\\windows\\system32\\c:\\d\\a.exe"));
  EXPECT_TRUE(exact.asked.empty()) << "a text that cannot name a file needs no question";
}

}  // namespace
}  // namespace norvane
