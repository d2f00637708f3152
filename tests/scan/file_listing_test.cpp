// Wildcard listing and folder listing against real folders under Wine.
#include "scan/file_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dated_files.h"
#include "planted_machine.h"
#include "scan/name_patterns.h"

namespace norvane {
namespace {

std::multiset<std::string> Entries(const std::string& listing) {
  const std::vector<std::string> paths = SplitPathList(listing);
  return {paths.begin(), paths.end()};
}

class FileListingTest : public ::testing::Test {
 protected:
  FileListingTest() : machine_("nvfs-listing") {}
  PlantedMachine machine_;
};

TEST_F(FileListingTest, ListsMatchingFilesWithTheirFolder) {
  const std::string root = machine_.Root();
  machine_.Plant("svc1.exe");
  machine_.Plant("svc22.exe");
  machine_.Plant("svc.dll");
  machine_.Plant("other.exe");
  const std::string listing = WildcardListing(root + "svc<>.exe");
  EXPECT_EQ(Entries(listing), (std::multiset<std::string>{root + "svc1.exe", root + "svc22.exe"}));
  EXPECT_EQ(listing.back(), ';');
  // A bare "*" meets the folder's own "." entry first.
  EXPECT_EQ(WildcardListing(root + "<>"), "");
}

// ";" is legal in a name but ends an entry of the listing: such a file is left
// out, or the scan would test "x.exe" in the current folder.
TEST_F(FileListingTest, LeavesOutNamesHoldingTheSeparator) {
  const std::string root = machine_.Root();
  machine_.Plant("svc1;x.exe");
  machine_.Plant("svc2.exe");
  EXPECT_EQ(WildcardListing(root + "svc<>.exe"), root + "svc2.exe;");
  machine_.Plant("semi;colon\\svc3.exe");
  EXPECT_EQ(WildcardListing(root + "semi;colon\\svc<>.exe"), "");
}

TEST_F(FileListingTest, EmptyWhenNothingOrOnlyAFolderMatches) {
  const std::string root = machine_.Root();
  machine_.MakeFolder("svcdir");
  machine_.Plant("svcdir\\inside.exe");
  EXPECT_EQ(WildcardListing(root + "svc<>"), "");
  EXPECT_EQ(WildcardListing(root + "none<>.exe"), "");
  EXPECT_EQ(WildcardListing(root + "missing\\x<>.exe"), "");
}

TEST_F(FileListingTest, FirstMatchDecidesWhetherThereIsAListing) {
  // The rule depends on the order the file system returns entries in, so the
  // expectation is built from that order: a folder or an old time stamp on the
  // first match empties the listing; later folders and old files are skipped.
  const std::string root = machine_.Root();
  machine_.Plant("mix_a.exe");
  machine_.Plant("mix_b.exe");
  SetLastWriteYear(machine_.Plant("mix_old.exe"), 1975);
  machine_.MakeFolder("mix_dir");
  const std::set<std::string> old = {"mix_old.exe"}, folders = {"mix_dir"};

  std::vector<std::string> order;
  for (const FolderEntry& entry : ListFolderEntries(root)) {
    if (entry.name.rfind("mix_", 0) == 0) order.push_back(entry.name);
  }
  ASSERT_EQ(order.size(), 4u);
  std::string expected;
  if (!folders.count(order[0]) && !old.count(order[0])) {
    for (const std::string& name : order) {
      if (!folders.count(name) && !old.count(name)) expected += root + name + ";";
    }
  }
  int pumps = 0;
  EXPECT_EQ(WildcardListing(root + "mix_<>", [&pumps] { ++pumps; }), expected) << "first match " << order[0];
  if (!expected.empty()) EXPECT_EQ(pumps, 4) << "before each later entry and before the final query";
}

TEST_F(FileListingTest, FolderEntriesInSystemOrder) {
  const std::string root = machine_.Root();
  machine_.Plant("a.txt");
  machine_.Plant("sub\\b.txt");
  std::set<std::pair<std::string, bool>> seen;
  for (const FolderEntry& entry : ListFolderEntries(root)) seen.insert({entry.name, entry.isFolder});
  EXPECT_EQ(seen, (std::set<std::pair<std::string, bool>>{{".", true}, {"..", true}, {"a.txt", false}, {"sub", true}}));
  // With or without the trailing backslash; a missing folder has no entries.
  EXPECT_EQ(ListFolderEntries(root.substr(0, root.size() - 1)).size(), 4u);
  EXPECT_TRUE(ListFolderEntries(root + "missing").empty());
}

}  // namespace
}  // namespace norvane
