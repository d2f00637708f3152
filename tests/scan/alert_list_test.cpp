/*
 * Checks the two collections that hold scan findings: the alert list, keyed by path, and the
 * summary of infected files, kept as sorted text lines. Both treat entries that differ only in
 * letter case as the same and report through their return value whether something was added. The
 * kind text derived from an alert's flags and the exact layout of a summary line are checked too.
 */
#include "scan/alert_list.h"

#include <gtest/gtest.h>

#include "scan/infected_summary.h"

namespace norvane {
namespace {

TFileList Alert(const std::string& path) {
  TFileList alert;
  alert.Path = path;
  alert.VirusName = "Trojan.Test";
  return alert;
}

TEST(AlertList, PathsAreUniqueIgnoringCase) {
  AlertList alerts;
  EXPECT_TRUE(alerts.Record(Alert("C:\\Temp\\evil.exe")));
  EXPECT_FALSE(alerts.Record(Alert("c:\\TEMP\\EVIL.EXE")));
  EXPECT_TRUE(alerts.Record(Alert("C:\\Temp\\evil2.exe")));
  // Stops the test on a wrong size, so that the element access below can't run past the end.
  ASSERT_EQ(alerts.Size(), 2u);
  EXPECT_EQ(alerts.Items()[0].Path, "C:\\Temp\\evil.exe");  // the first one stays
  EXPECT_TRUE(alerts.Contains("C:\\temp\\Evil.exe"));
  // A path that is merely the beginning of a recorded one is not a match.
  EXPECT_FALSE(alerts.Contains("C:\\Temp\\evil"));
  alerts.Clear();
  EXPECT_TRUE(alerts.Empty());
  EXPECT_FALSE(alerts.Contains("C:\\Temp\\evil.exe"));
  EXPECT_TRUE(alerts.Record(Alert("C:\\Temp\\evil.exe")));
}

// The alert is rebuilt before each further flag, so every expectation rests on a single flag. With
// none set the kind is "file".
TEST(AlertList, KindFollowsTheFlags) {
  TFileList alert = Alert("C:\\x");
  EXPECT_STREQ(AlertKindText(alert), "file");
  alert.IsFolder = true;
  EXPECT_STREQ(AlertKindText(alert), "folder");
  alert = Alert("C:\\x");
  alert.IsSubfolder = true;
  EXPECT_STREQ(AlertKindText(alert), "subfolder");
  alert = Alert("C:\\x");
  alert.InFolder = true;
  EXPECT_STREQ(AlertKindText(alert), "infolder");
  alert = Alert("C:\\x");
  alert.FromFullScan = true;
  EXPECT_STREQ(AlertKindText(alert), "copy");
}

// The path is split after its last backslash: the name follows the prefix, and the folder keeps
// its backslash. The prefix itself keeps its capital I.
TEST(InfectedSummary, LineIsLowerCasedWithFolderAndFacts) {
  EXPECT_EQ(InfectedSummary::LineFor("C:\\Users\\Me\\Evil.EXE", "Trojan.Foo", "d41d8cd98f00b204e9800998ecf8427e", 1234),
            "!Infected evil.exe=;c:\\users\\me\\;trojan.foo;d41d8cd98f00b204e9800998ecf8427e;1234;");
}

TEST(InfectedSummary, SortedWithoutDuplicatesAndFullAtSixteen) {
  InfectedSummary summary;
  EXPECT_TRUE(summary.Add("!Infected b"));
  EXPECT_TRUE(summary.Add("!Infected a"));
  EXPECT_FALSE(summary.Add("!INFECTED A"));
  EXPECT_EQ(summary.Lines(), (std::vector<std::string>{"!Infected a", "!Infected b"}));
  // Two lines are already in, so with a limit of sixteen the loop adds x0 to x13. The number makes
  // each line new; a repeated line would not grow the list and the loop would not end.
  for (int i = 0; summary.Lines().size() < InfectedSummary::kMaxLines; ++i) {
    EXPECT_FALSE(summary.IsFull());
    summary.Add("!Infected x" + std::to_string(i));
  }
  EXPECT_TRUE(summary.IsFull());
}

}  // namespace
}  // namespace norvane
