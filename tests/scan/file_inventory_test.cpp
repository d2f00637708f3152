/*
 * Checks the inventory of scanned files, a sorted list of text lines holding kind, path, digest
 * and size. Add refuses a line the comparison calls equal to one already held, and the search
 * walks the lines in sorted order. The comparison can be passed in, which changes the order.
 */
#include "scan/file_inventory.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

TEST(FileInventory, LineHoldsKindPathDigestAndSize) {
  EXPECT_EQ(FileInventory::Line(kInventoryProcessKind, "C:\\x\\a.exe", "d41d8cd98f00b204e9800998ecf8427e", 0),
            "Proc C:\\x\\a.exe[d41d8cd98f00b204e9800998ecf8427e][0]");
}

// Ignoring case puts c:\A.exe before C:\b.exe, where plain byte order would do the reverse because
// "C" sorts before "c". A different kind or size is enough to make a separate line.
TEST(FileInventory, SortedIgnoringCaseWithoutDuplicates) {
  FileInventory inventory;
  EXPECT_TRUE(inventory.Add("Proc C:\\b.exe[x][1]"));
  EXPECT_TRUE(inventory.Add("RegRun C:\\a.exe[x][1]"));
  EXPECT_TRUE(inventory.Add("Proc c:\\A.exe[x][1]"));
  EXPECT_FALSE(inventory.Add("PROC C:\\B.EXE[X][1]"));  // the same line in other letter case
  EXPECT_TRUE(inventory.Add("Proc C:\\b.exe[x][2]"));
  EXPECT_EQ(inventory.Lines(), (std::vector<std::string>{"Proc c:\\A.exe[x][1]", "Proc C:\\b.exe[x][1]",
                                                         "Proc C:\\b.exe[x][2]", "RegRun C:\\a.exe[x][1]"}));
  inventory.Clear();
  EXPECT_TRUE(inventory.Empty());
}

TEST(FileInventory, FirstContainingMatchesExactCaseInOrder) {
  FileInventory inventory;
  inventory.Add("Proc C:\\b.exe[0123abcd][1]");
  inventory.Add("Proc C:\\a.exe[0123abcd][1]");
  // Both lines hold the digest; the one for a.exe is found although it was added second, because
  // it sorts first.
  ASSERT_NE(inventory.FirstContaining("0123abcd"), nullptr);
  EXPECT_EQ(*inventory.FirstContaining("0123abcd"), "Proc C:\\a.exe[0123abcd][1]");
  EXPECT_EQ(inventory.FirstContaining("0123ABCD"), nullptr);
}

TEST(FileInventory, ComparisonCanBeReplaced) {
  // A three-way result is expected, not a bool. Swapping the operands reverses the order: for "a"
  // and "b" it is positive, so "a" goes last.
  FileInventory inventory([](const std::string& a, const std::string& b) { return b.compare(a); });
  inventory.Add("a");
  inventory.Add("b");
  EXPECT_EQ(inventory.Lines(), (std::vector<std::string>{"b", "a"}));
}

}  // namespace
}  // namespace norvane
