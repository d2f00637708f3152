// The presence test answered from folder listings, against folders given as
// tables: which questions the listing settles itself and which go to the exact
// test.
#include "scan/folder_listing_presence.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/path_text.h"
#include "counting_presence.h"

namespace norvane {
namespace {

// Stands in for the disk. Keys in the tables must be lower case and end in a backslash, because
// the folder asked for is lowered before it is looked up.
class TableEntryLister : public FolderEntryLister {
 public:
  // Has three outcomes: nullopt when the folder can't be listed or holds more than maxEntries, an
  // empty list when it does not exist, and otherwise its entries. The presence test must keep the
  // first apart from the second, since only an empty list proves a file absent.
  std::optional<std::vector<ListedEntry>> ListFolder(const std::string& folder, std::size_t maxEntries) override {
    // Counted before any outcome is decided, so a failed attempt shows up as well.
    ++listings[ToLowerAscii(folder)];
    if (unlistable.count(ToLowerAscii(folder))) return std::nullopt;
    const auto found = folders.find(ToLowerAscii(folder));
    if (found == folders.end()) return std::vector<ListedEntry>{};
    if (found->second.size() > maxEntries) return std::nullopt;
    return found->second;
  }
  std::map<std::string, std::vector<ListedEntry>> folders;
  std::set<std::string> unlistable;
  std::map<std::string, int> listings;
};

ListedEntry File(const std::string& name, const std::string& shortName = "") {
  ListedEntry entry;
  entry.longName = name;
  entry.shortName = shortName;
  // Set so that the listing can settle the file by itself; a time that does not fit sends the
  // question to the exact test.
  entry.timeFitsDos = true;
  return entry;
}

ListedEntry Folder(const std::string& name) {
  ListedEntry entry = File(name);
  entry.isFolder = true;
  return entry;
}

ListedEntry OddTime(const std::string& name) {
  ListedEntry entry = File(name);
  entry.timeFitsDos = false;
  return entry;
}

// An empty result means the name can't be compared with a listing. That covers device names, also
// with an extension or a space before it, but console.exe and com10 are ordinary names and stay.
TEST(FolderListingPresence, ComparableNames) {
  struct Case {
    const char* name;
    const char* comparable;
  } cases[] = {
      {"RpcSs.exe", "rpcss.exe"}, {"a.exe  ", "a.exe"}, {"a.exe. .", "a.exe"}, {"PROGRA~1", "progra~1"},
      {".hidden", ".hidden"},     {"...", ""},          {"..", ""},            {" a.exe", ""},
      {"a*.exe", ""},             {"a:b", ""},          {"\xE4.exe", ""},      {"", ""},
      {"NUL", ""},                {"nul.txt", ""},      {"Com1.log", ""},      {"lpt9", ""},
      {"con .txt", ""},           {"conin$", ""},       {"console.exe", "console.exe"}, {"com10", "com10"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListingComparableName(c.name), c.comparable) << c.name;
}

TEST(FolderListingPresence, AnswersFromOneListingPerFolder) {
  TableEntryLister lister;
  lister.folders["c:\\d\\"] = {Folder("."),       Folder(".."),        File("Tool.exe"),
                               File("Long Name.exe", "LONGNA~1.EXE"), Folder("sub"), OddTime("old.exe")};
  // Answers true by default, so a false result below must have come from the listing.
  CountingExact exact;
  FolderListingPresence presence(lister, exact);
  struct Case {
    const char* path;
    bool present;
    bool asksExact;
  } cases[] = {
      {"C:\\d\\tool.exe", true, false},      // the system ignores case
      {"c:\\D\\TOOL.EXE", true, false},
      {"c:\\d\\longna~1.exe", true, false},  // the short name
      {"c:\\d\\long name.exe", true, false},
      {"c:\\d\\tool.exe. ", true, false},    // trailing dots and spaces are dropped
      {"c:\\d\\sub", false, false},          // a folder is no file
      {"c:\\d\\missing.exe", false, false},
      {"c:\\d\\longna~2.exe", false, false}, // no such short name either
      {"c:\\d\\old.exe", true, true},        // only opening it can tell
      {"c:\\d\\ tool.exe", true, true},
      {"c:\\d\\nul", true, true},
      {"c:\\d\\t*.exe", true, true},
      {"c:\\d\\sub\\..", true, true},
      {"c:/d/tool.exe", true, true},
      {"tool.exe", true, true},
      {"\\\\server\\share\\tool.exe", true, true},
  };
  // The record of questions is emptied for each path, so its size shows whether this very path
  // reached the exact test.
  for (const Case& c : cases) {
    exact.asked.clear();
    EXPECT_EQ(presence.IsPresent(c.path), c.present) << c.path;
    EXPECT_EQ(exact.asked.size(), c.asksExact ? 1u : 0u) << c.path;
  }
  // Spellings of the folder in either case share one listing.
  EXPECT_EQ(lister.listings["c:\\d\\"], 1);
  exact.asked.clear();
  EXPECT_FALSE(presence.IsPresent("C:\\windows\\system32\\c:\\d\\tool.exe"));
  EXPECT_TRUE(exact.asked.empty()) << "a text that cannot name a file needs no question";
  // The text is 5 + 240 + 4 = 249 characters long. No such name is listed, so the true answer can
  // only come from the exact test.
  const std::string longPath = "c:\\d\\" + std::string(240, 'x') + ".exe";
  EXPECT_TRUE(presence.IsPresent(longPath)) << "near the ANSI limit the exact test decides";
}

TEST(FolderListingPresence, DoubtfulFoldersGoToTheExactTest) {
  TableEntryLister lister;
  lister.unlistable = {"c:\\locked\\"};
  // An entry whose long name is not ASCII: the name is left empty and flagged, and just the short
  // name can be compared.
  ListedEntry umlaut = File("", "A~1.EXE");
  umlaut.nonAscii = true;
  lister.folders["c:\\intl\\"] = {File("plain.exe"), umlaut};
  // A folder and a file whose names differ only in case, as a Unix folder under Wine can hold.
  lister.folders["c:\\unix\\"] = {Folder("Twin"), File("twin"), File("Other.exe", "twin")};
  lister.folders["c:\\big\\"] = {File("a.exe"), File("b.exe"), File("c.exe"), File("d.exe")};
  CountingExact exact;
  // Turned round from the test above: here a true result must have come from the listing.
  exact.answer = false;
  // The last argument bounds the entries per folder. The big folder holds four, one more than
  // allowed, so its listing is refused.
  FolderListingPresence presence(lister, exact, 3);
  struct Case {
    const char* path;
    bool present;
    bool asksExact;
  } cases[] = {
      {"c:\\locked\\a.exe", false, true},
      {"c:\\intl\\plain.exe", true, false},   // an ASCII name still matches itself
      {"c:\\intl\\other.exe", false, true},   // but a miss may be the non-ASCII name
      {"c:\\unix\\twin", false, true},
      {"c:\\unix\\other.exe", true, false},
      {"c:\\big\\a.exe", false, true},         // more entries than the bound
      {"c:\\missing\\a.exe", false, false},    // a missing folder lists empty
  };
  for (const Case& c : cases) {
    exact.asked.clear();
    EXPECT_EQ(presence.IsPresent(c.path), c.present) << c.path;
    EXPECT_EQ(exact.asked.size(), c.asksExact ? 1u : 0u) << c.path;
  }
  // Failed listings are remembered too. Without that, each file asked about in such a folder would
  // cost another attempt.
  presence.IsPresent("c:\\big\\b.exe");
  presence.IsPresent("c:\\locked\\b.exe");
  EXPECT_EQ(lister.listings["c:\\big\\"], 1) << "a folder over the bound is tried once";
  EXPECT_EQ(lister.listings["c:\\locked\\"], 1);
}

TEST(FolderListingPresence, ForgetListsAgain) {
  TableEntryLister lister;
  lister.folders["c:\\d\\"] = {File("gone.tmp")};
  CountingExact exact;
  FolderListingPresence presence(lister, exact);
  EXPECT_TRUE(presence.IsPresent("c:\\d\\gone.tmp"));
  // Changes the disk behind the presence test's back. The old answers, right or wrong, must stand
  // until Forget.
  lister.folders["c:\\d\\"] = {File("new.tmp")};
  EXPECT_TRUE(presence.IsPresent("c:\\d\\gone.tmp")) << "a listing stands until it is forgotten";
  EXPECT_FALSE(presence.IsPresent("c:\\d\\new.tmp"));
  presence.Forget();
  EXPECT_FALSE(presence.IsPresent("c:\\d\\gone.tmp"));
  EXPECT_TRUE(presence.IsPresent("c:\\d\\new.tmp"));
  EXPECT_EQ(lister.listings["c:\\d\\"], 2);
  EXPECT_TRUE(exact.asked.empty());
}

// Doubt is weaker than Forget: the listing is kept, but a file it shows as present is confirmed by
// the exact test. Names it lacks and folders are still answered without asking.
TEST(FolderListingPresence, DoubtedFilesAreAskedExactlyWhileMissesStand) {
  TableEntryLister lister;
  lister.folders["c:\\d\\"] = {File("gone.tmp"), File("kept.exe"), Folder("sub")};
  lister.folders["c:\\e\\"] = {File("later.exe")};
  CountingExact exact;
  FolderListingPresence presence(lister, exact);
  EXPECT_TRUE(presence.IsPresent("c:\\d\\gone.tmp"));
  presence.DoubtListedFiles();
  // Switching the exact answer between the two questions proves that the result follows it and not
  // the listing.
  exact.answer = false;
  EXPECT_FALSE(presence.IsPresent("c:\\d\\gone.tmp")) << "the exact test says it went";
  exact.answer = true;
  EXPECT_TRUE(presence.IsPresent("c:\\d\\kept.exe"));
  EXPECT_EQ(exact.asked, (std::vector<std::string>{"c:\\d\\gone.tmp", "c:\\d\\kept.exe"}));
  exact.asked.clear();
  EXPECT_FALSE(presence.IsPresent("c:\\d\\absent.exe")) << "nothing comes by ending a process";
  EXPECT_FALSE(presence.IsPresent("c:\\d\\sub"));
  // A folder first listed after the doubt is trusted whole.
  EXPECT_TRUE(presence.IsPresent("c:\\e\\later.exe"));
  EXPECT_TRUE(exact.asked.empty());
  // Still one listing, so doubting a folder did not read it again.
  EXPECT_EQ(lister.listings["c:\\d\\"], 1);
  // A second doubt reaches it too.
  presence.DoubtListedFiles();
  // This file was answered from its listing a moment ago; now the same question goes to the exact
  // test.
  EXPECT_TRUE(presence.IsPresent("c:\\e\\later.exe"));
  EXPECT_EQ(exact.asked, std::vector<std::string>{"c:\\e\\later.exe"});
}

}  // namespace
}  // namespace norvane
