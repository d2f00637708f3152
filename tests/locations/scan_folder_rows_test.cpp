#include "locations/scan_folder_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "locations/folder_placeholders.h"

namespace norvane {
namespace {

ScanFolderRowSet RowsOf(const std::vector<int>& rows) {
  ScanFolderRowSet set;
  for (int row : rows) set.set(row);
  return set;
}

// Every placeholder that stands for a folder belongs to exactly one row, and
// every row shows a long form the expansion knows: a placeholder left without
// a row would slip past every unticked row.
TEST(ScanFolderRows, EveryFolderPlaceholderHasItsRow) {
  std::set<std::string> longForms;
  for (const PlaceholderStep& step : PlaceholderSteps()) {
    SCOPED_TRACE(step.placeholder);
    if (step.value == PlaceholderValue::UserName) {
      EXPECT_TRUE(ScanFolderRowsNamedIn(step.placeholder).none());
      continue;
    }
    const int row = ScanFolderRowOfKind(step.kind);
    ASSERT_GE(row, 0);
    EXPECT_EQ(ScanFolderRowsNamedIn(step.placeholder), RowsOf({row}));
    longForms.insert(step.placeholder);
  }
  std::set<FolderKind> kinds;
  for (const ScanFolderRow& row : ScanFolderRows()) {
    EXPECT_EQ(longForms.count(row.placeholder), 1u) << row.placeholder;
    kinds.insert(row.kind);
  }
  EXPECT_EQ(kinds.size(), static_cast<size_t>(kScanFolderRowCount));
  // The desktop row shows the shell's desktop; its placeholders read DesktopFolder.
  EXPECT_STREQ(ScanFolderRows()[2].placeholder, "%%DesktopFolder%%");
  EXPECT_EQ(ScanFolderRows()[2].kind, FolderKind::ShellDesktop);
  EXPECT_EQ(ScanFolderRowOfKind(FolderKind::DesktopFolder), 2);
  EXPECT_STREQ(ScanFolderRows()[19].placeholder, "%%root%%");
  EXPECT_STREQ(ScanFolderRows()[20].placeholder, "%%LocalAppdataFolder%%");
}

TEST(ScanFolderRows, RowsNamedInAText) {
  const struct {
    const char* text;
    std::vector<int> rows;
  } cases[] = {
      {"", {}},
      {"C:\\plain\\path.exe", {}},
      {"%%WinTemp%%\\a.exe", {0}},
      {"%%wt%%\\a.exe", {0}},
      {"%%df%%\\a.lnk", {2}},
      {"%%root%%\\x\\%%wt%%\\%%pf%%", {0, 3, 19}},
      {"%%wt%%%%wt%%", {0}},
      // "%%caf%%" holds "af%%" but not "%%af%%"; the same for "%%cdf%%" and "%%df%%".
      {"%%caf%%\\x", {11}},
      {"%%cdf%%\\x", {10}},
      {"%%CommonDesktopdirectoryFolder%%\\x", {10}},
      {"%%tf%%\\x", {13}},
      // Not placeholders: another letter case, an unknown name, the user's name.
      {"%%WINTEMP%%\\%%Root%%\\%%nothing%%", {}},
      {"%%root%%\\Documents and Settings\\%%user%%\\%%User%%", {19}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScanFolderRowsNamedIn(c.text), RowsOf(c.rows));
  }
}

// Overrides as the expansion reads them, with the system's folders as "sys".
class OverrideSource : public FolderValueSource {
 public:
  explicit OverrideSource(const FolderOverrides& overrides) : overrides_(overrides) {}
  std::string ResolveFolder(FolderKind kind) override {
    const std::string& chosen = overrides_.Override(kind);
    return chosen.empty() ? SystemFolderValue(kind) : chosen;
  }
  std::string SystemFolderValue(FolderKind) override { return "sys"; }
  std::string CurrentUserName() override { return "me"; }

 private:
  const FolderOverrides& overrides_;
};

TEST(ScanFolderRows, AnOverrideOfARowReachesItsPlaceholders) {
  const struct {
    int row;
    std::string path;
    std::string text;
    std::string expanded;
  } cases[] = {
      {0, "D:\\T\\", "%%WinTemp%%|%%wt%%|%%pf%%", "D:\\T\\|D:\\T\\|sys"},
      // The desktop row's override reaches both desktop placeholders.
      {2, "D:\\Desk", "%%DesktopFolder%%|%%df%%", "D:\\Desk|D:\\Desk"},
      // These two long forms read the system's folder whatever the override.
      {10, "D:\\Pub", "%%CommonDesktopdirectoryFolder%%|%%cdf%%", "sys|D:\\Pub"},
      {13, "D:\\Tpl", "%%TemplatesFolder%%|%%tf%%", "sys|D:\\Tpl"},
      {19, "E:", "%%root%%\\x|%%rt%%", "E:\\x|E:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FolderOverrides overrides;
    SetScanFolderOverride(overrides, c.row, c.path);
    OverrideSource source(overrides);
    EXPECT_EQ(ExpandFolderPlaceholders(c.text, source), c.expanded);
    EXPECT_EQ(overrides.Override(ScanFolderRows()[c.row].kind), c.path);
  }

  FolderOverrides overrides;
  SetScanFolderOverride(overrides, 2, "D:\\Desk");
  EXPECT_EQ(overrides.Override(FolderKind::ShellDesktop), "D:\\Desk");
  EXPECT_EQ(overrides.Override(FolderKind::DesktopFolder), "D:\\Desk");
  const std::uint64_t generation = overrides.Generation();
  SetScanFolderOverride(overrides, -1, "D:\\x");
  SetScanFolderOverride(overrides, kScanFolderRowCount, "D:\\x");
  EXPECT_EQ(overrides.Generation(), generation);
}

}  // namespace
}  // namespace norvane
