/*
 * Checks how %%...%% placeholders in a text become folder paths, against an in-memory source
 * instead of the machine's folders. The tests set overrides, empty folders or failing lookups on a
 * TableSource, hand it to ExpandFolderPlaceholders and compare the returned text. The expansion
 * works through the list from PlaceholderSteps in order, so several expected results depend on
 * which step comes first. The drive part of a path and the store of overrides are tested
 * separately, without a source.
 */
#include "locations/folder_placeholders.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

namespace norvane {
namespace {

// Folder values made from the kind's name: the system value of WinTemp is
// "sys(WinTemp)"; an override replaces it for ResolveFolder only.
class TableSource : public FolderValueSource {
 public:
  // An empty override counts as none, so the system value is used instead. That path goes through
  // SystemFolderValue and adds two to lookups, so the counter tells only whether the source was
  // asked at all.
  std::string ResolveFolder(FolderKind kind) override {
    ++lookups;
    const std::string& chosen = overrides.Override(kind);
    return chosen.empty() ? SystemFolderValue(kind) : chosen;
  }
  std::string SystemFolderValue(FolderKind kind) override {
    ++lookups;
    // Failing is looked at before empty, so a kind in both sets throws. An overridden kind does
    // not get here through ResolveFolder, which returns the override first.
    if (failing.count(kind)) throw std::runtime_error("lookup failed");
    if (empty.count(kind)) return {};
    return std::string("sys(") + FolderKindName(kind) + ")";
  }
  std::string CurrentUserName() override {
    ++lookups;
    return "someone";
  }

  // Open to the tests, which change these between two expansions with the same source.
  FolderOverrides overrides;
  std::set<FolderKind> failing;
  std::set<FolderKind> empty;
  int lookups = 0;
};

// Builds the same text as TableSource::SystemFolderValue, for example "sys(root)", and has to
// change together with it.
std::string Sys(FolderKind kind) { return std::string("sys(") + FolderKindName(kind) + ")"; }

TEST(FolderPlaceholders, EveryLongAndShortForm) {
  using K = FolderKind;
  // A null shortForm marks a kind that has only a long form; the loop skips the second check for
  // it.
  struct Case { const char* longForm; const char* shortForm; K kind; } cases[] = {
      {"%%LocalAppdataFolder%%", nullptr, K::LocalAppdataFolder},
      {"%%WinTemp%%", "%%wt%%", K::WinTemp},
      {"%%PersonalFolder%%", "%%pf%%", K::PersonalFolder},
      {"%%FavoritesFolder%%", "%%ff%%", K::FavoritesFolder},
      {"%%StartupFolder%%", "%%sf%%", K::StartupFolder},
      {"%%StartmenuFolder%%", "%%stf%%", K::StartmenuFolder},
      {"%%DesktopFolder%%", "%%df%%", K::DesktopFolder},
      {"%%CommonStartmenuFolder%%", "%%csf%%", K::CommonStartmenuFolder},
      {"%%CommonProgramsFolder%%", "%%cpf%%", K::CommonProgramsFolder},
      {"%%CommonStartupFolder%%", nullptr, K::CommonStartupFolder},
      {"%%CommonDesktopdirectoryFolder%%", "%%cdf%%", K::CommonDesktopdirectoryFolder},
      {"%%CommonAppdataFolder%%", "%%caf%%", K::CommonAppdataFolder},
      {"%%AppdataFolder%%", "%%af%%", K::AppdataFolder},
      {"%%TemplatesFolder%%", "%%tf%%", K::TemplatesFolder},
      {"%%InternetCacheFolder%%", "%%icf%%", K::InternetCacheFolder},
      {"%%CookiesFolder%%", "%%ckf%%", K::CookiesFolder},
      {"%%HistoryFolder%%", "%%hf%%", K::HistoryFolder},
      {"%%ProfileFolder%%", "%%prf%%", K::ProfileFolder},
      {"%%CommonFilesFolder%%", "%%cff%%", K::CommonFilesFolder},
      {"%%MyDocuments%%", "%%md%%", K::MyDocuments},
      {"%%root%%", "%%rt%%", K::root},
  };
  TableSource source;
  for (const Case& c : cases) {
    // The tail after the placeholder shows that the rest of the text is kept: "%%wt%%\x.exe"
    // becomes "sys(WinTemp)\x.exe".
    EXPECT_EQ(ExpandFolderPlaceholders(std::string(c.longForm) + "\\x.exe", source), Sys(c.kind) + "\\x.exe")
        << c.longForm;
    if (c.shortForm) {
      EXPECT_EQ(ExpandFolderPlaceholders(std::string(c.shortForm) + "\\x.exe", source), Sys(c.kind) + "\\x.exe")
          << c.shortForm;
    }
  }
  // The user name has two accepted spellings, and matching is by exact case, so the third one
  // stays in the text.
  EXPECT_EQ(ExpandFolderPlaceholders("%%user%%|%%User%%|%%USER%%", source), "someone|someone|%%USER%%");
  // Not in the table, or in another capitalisation: left alone.
  EXPECT_EQ(ExpandFolderPlaceholders("%%WINTEMP%%\\%%Wt%%\\%%ShellDesktop%%\\%%nope%%", source),
            "%%WINTEMP%%\\%%Wt%%\\%%ShellDesktop%%\\%%nope%%");
}

TEST(FolderPlaceholders, StepOrderAndTheNamesOfTheKinds) {
  const std::vector<PlaceholderStep>& steps = PlaceholderSteps();
  // 21 folder kinds and two spellings of the user name make 23 long forms; two kinds have no short
  // form, which leaves 19. The assertion stops the test here because the fixed indexes below would
  // otherwise reach past the end of a shorter list.
  ASSERT_EQ(steps.size(), 42u) << "23 long forms, then 19 short forms";
  EXPECT_STREQ(steps.front().placeholder, "%%LocalAppdataFolder%%");
  EXPECT_STREQ(steps[22].placeholder, "%%root%%");
  EXPECT_STREQ(steps[23].placeholder, "%%wt%%");
  EXPECT_STREQ(steps.back().placeholder, "%%rt%%");
  // Every kind but ShellDesktop is read by a long form spelled as its name.
  std::set<std::string> longForms;
  for (const PlaceholderStep& step : steps) longForms.insert(step.placeholder);
  // A set drops duplicates, so reaching 22 entries also proves that no two kinds share a name.
  std::set<std::string> names;
  for (int i = 0; i < kFolderKindCount; ++i) {
    const auto kind = static_cast<FolderKind>(i);
    names.insert(FolderKindName(kind));
    EXPECT_EQ(longForms.count(std::string("%%") + FolderKindName(kind) + "%%"), kind == FolderKind::ShellDesktop ? 0u : 1u)
        << FolderKindName(kind);
  }
  EXPECT_EQ(names.size(), 22u);
}

TEST(FolderPlaceholders, OverridesAndTheTwoLongFormsThatIgnoreThem) {
  TableSource source;
  source.overrides.SetFolderOverride(FolderKind::CommonDesktopdirectoryFolder, "D:\\Desk\\");
  source.overrides.SetFolderOverride(FolderKind::TemplatesFolder, "D:\\Tpl");
  source.overrides.SetFolderOverride(FolderKind::WinTemp, "D:\\Temp\\");
  // ShellDesktop has no placeholder of its own. Its override is set to show that it does not leak
  // into the two desktop placeholders, which read DesktopFolder.
  source.overrides.SetFolderOverride(FolderKind::ShellDesktop, "D:\\Shell");
  struct Case { const char* text; std::string expanded; } cases[] = {
      {"%%cdf%%x", "D:\\Desk\\x"},   // inserted as typed, trailing backslash and all
      {"%%CommonDesktopdirectoryFolder%%\\x", Sys(FolderKind::CommonDesktopdirectoryFolder) + "\\x"},
      {"%%tf%%\\x", "D:\\Tpl\\x"},
      {"%%TemplatesFolder%%\\x", Sys(FolderKind::TemplatesFolder) + "\\x"},
      {"%%WinTemp%%|%%wt%%", "D:\\Temp\\|D:\\Temp\\"},
      {"%%DesktopFolder%%|%%df%%", Sys(FolderKind::DesktopFolder) + "|" + Sys(FolderKind::DesktopFolder)},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandFolderPlaceholders(c.text, source), c.expanded) << c.text;

  source.overrides.ClearFolderOverrides();
  // The short form follows the override, so only after clearing does it give the system value
  // again.
  EXPECT_EQ(ExpandFolderPlaceholders("%%cdf%%", source), Sys(FolderKind::CommonDesktopdirectoryFolder));
}

TEST(FolderPlaceholders, StepsRunOneAfterAnother) {
  TableSource source;
  // Several placeholders and repeats are all replaced.
  EXPECT_EQ(ExpandFolderPlaceholders("%%wt%%;%%rt%%;%%wt%%", source),
            Sys(FolderKind::WinTemp) + ";" + Sys(FolderKind::root) + ";" + Sys(FolderKind::WinTemp));
  // A value inserted by an earlier step is expanded by a later one, not the other way round.
  source.overrides.SetFolderOverride(FolderKind::WinTemp, "%%rt%%\\T");
  // The two overrides name each other's short form, so an expansion repeated until nothing changes
  // would never end. One pass over the steps does end.
  source.overrides.SetFolderOverride(FolderKind::root, "%%wt%%");
  // The long form inserts "%%rt%%\T". The %%wt%% step finds nothing, then the last step turns
  // %%rt%% into "%%wt%%", and no step is left to replace that.
  EXPECT_EQ(ExpandFolderPlaceholders("%%WinTemp%%", source), "%%wt%%\\T");
  // Starting from the short form gives the same text, because the %%wt%% step also runs before the
  // %%rt%% step.
  EXPECT_EQ(ExpandFolderPlaceholders("%%wt%%", source), "%%wt%%\\T");
  // An empty value removes the placeholder and keeps the rest.
  source.overrides.ClearFolderOverrides();
  source.empty = {FolderKind::CookiesFolder};
  EXPECT_EQ(ExpandFolderPlaceholders("%%CookiesFolder%%\\x.txt", source), "\\x.txt");
}

TEST(FolderPlaceholders, TextsWithoutPercentPairsLookNothingUp) {
  TableSource source;
  // A single percent sign does not start a placeholder, so "%wt%" is plain text even though its
  // letters match a short form.
  for (const char* text : {"", "C:\\plain\\x.exe", "%wt%\\x.exe", "50% off"}) {
    EXPECT_EQ(ExpandFolderPlaceholders(text, source), text);
  }
  EXPECT_EQ(source.lookups, 0);
}

TEST(FolderPlaceholders, AFailingLookupStopsTheExpansionThere) {
  TableSource source;
  // The source throws for this kind, and the exception must not leave the expansion; one that
  // escaped would fail the test.
  source.failing = {FolderKind::CommonFilesFolder};
  // Row 20's long form is looked up (and fails) whether or not the text holds
  // it: the long forms before it are replaced, everything after it stays.
  EXPECT_EQ(ExpandFolderPlaceholders("%%WinTemp%%|%%root%%|%%wt%%", source),
            Sys(FolderKind::WinTemp) + "|%%root%%|%%wt%%");
}

TEST(FolderPlaceholders, DrivePart) {
  struct Case { const char* path; const char* drive; } cases[] = {
      {"C:\\windows", "C:"}, {"d:", "d:"}, {"C:relative", "C:"},
      {"\\\\server\\share\\folder\\x", "\\\\server\\share"}, {"\\\\server\\share", "\\\\server\\share"},
      {"\\\\server", "\\\\server"}, {"relative\\x", ""}, {"\\rooted", ""}, {"", ""},
  };
  // A network path keeps server and share, so "\\server\share\folder\x" gives "\\server\share". A
  // path that starts with one backslash or with a plain name has no drive part and gives an empty
  // string.
  for (const Case& c : cases) EXPECT_EQ(DrivePart(c.path), c.drive) << c.path;
}

TEST(FolderOverrides, StoredExactlyAndEveryChangeCounts) {
  FolderOverrides overrides;
  // An empty string is how the store reports that a kind has no override.
  for (int i = 0; i < kFolderKindCount; ++i) EXPECT_EQ(overrides.Override(static_cast<FolderKind>(i)), "");
  const auto start = overrides.Generation();
  // The trailing backslash and space would be lost if the store trimmed or normalised paths.
  overrides.SetFolderOverride(FolderKind::AppdataFolder, "E:\\Roaming\\ ");
  EXPECT_EQ(overrides.Override(FolderKind::AppdataFolder), "E:\\Roaming\\ ");
  // Only growth is required, not a step of one, so a reader may compare generations but not count
  // changes with them.
  EXPECT_GT(overrides.Generation(), start);
  const auto afterSet = overrides.Generation();
  overrides.ClearFolderOverrides();
  EXPECT_EQ(overrides.Override(FolderKind::AppdataFolder), "");
  EXPECT_GT(overrides.Generation(), afterSet);
}

}  // namespace
}  // namespace norvane
