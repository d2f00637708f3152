// The settings file read through the system's ini reader under Wine.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/settings.h"
#include "../database/test_files.h"

namespace norvane::testing {
namespace {

// The path points into a fresh temporary folder where no such file has been written. A
// default-constructed Settings supplies expected values, but the password is compared with its
// literal text, so changing that default makes this test fail.
TEST(Settings, MissingFileGivesTheDefaults) {
  TempFolder folder;
  const Settings s = LoadSettings(folder.Folder() + "norvane.ini");
  const Settings defaults;
  EXPECT_EQ(s.updateServer, defaults.updateServer);
  EXPECT_EQ(s.makerSite, defaults.makerSite);
  EXPECT_EQ(s.quarantinePassword, "90618357");
  // With start position 0, rfind can match only at the very beginning, so this is a prefix test
  // and the text after "Author: " is left open.
  EXPECT_EQ(s.reportAuthor.rfind("Author: ", 0), 0u);
  EXPECT_EQ(s.reportWeb, defaults.reportWeb);
  EXPECT_EQ(s.reportEmail, defaults.reportEmail);
}

TEST(Settings, KeysInTheFileReplaceTheirDefaultsOnly) {
  TempFolder folder;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadSettings opens it.
  std::ofstream(folder.Folder() + "norvane.ini") << "[Settings]\r\n"
                                                    "UpdateServer=http://127.0.0.1:8080\r\n"
                                                    "QuarantinePassword=12345678\r\n"
                                                    "ReportAuthor=Author: Someone Else\r\n"
                                                    "ReportEmail=help@maker.test\r\n"
                                                    "[Other]\r\nMakerSite=http://ignored.test\r\n";
  const Settings s = LoadSettings(folder.Folder() + "norvane.ini");
  EXPECT_EQ(s.updateServer, "http://127.0.0.1:8080");
  EXPECT_EQ(s.quarantinePassword, "12345678");
  EXPECT_EQ(s.reportAuthor, "Author: Someone Else");
  EXPECT_EQ(s.reportEmail, "help@maker.test");
  EXPECT_EQ(s.makerSite, Settings().makerSite) << "a key of another section is not ours";
  EXPECT_EQ(s.reportWeb, Settings().reportWeb);
}

TEST(Settings, UpdateKeys) {
  TempFolder folder;
  const std::string ini = folder.Folder() + "norvane.ini";
  // Loaded before the loop below creates the file, so these are the values for a missing file.
  const Settings defaults = LoadSettings(ini);
  EXPECT_EQ(defaults.updateKeyFile, "") << "the built-in maker key";
  EXPECT_FALSE(defaults.allowUnsignedDatabases);
  EXPECT_EQ(defaults.updaterRetrySeconds, 30);

  // Of these four values only "1" allows unsigned databases; a word such as "yes" counts as off,
  // just like "0" or nothing at all.
  const struct {
    const char* allowUnsigned;
    bool allowed;
  } cases[] = {{"1", true}, {"0", false}, {"yes", false}, {"", false}};
  for (const auto& c : cases) {
    // Each round truncates the file and writes all its keys anew, so nothing from the case before
    // remains.
    std::ofstream(ini) << "[Settings]\r\nUpdateServer=\r\nUpdateKeyFile=mirror.der\r\nUpdaterRetrySeconds=2\r\n"
                       << "AllowUnsignedDatabases=" << c.allowUnsigned << "\r\n";
    const Settings s = LoadSettings(ini);
    EXPECT_EQ(s.updateServer, "") << "an empty address turns the update check off";
    EXPECT_EQ(s.updateKeyFile, "mirror.der");
    EXPECT_EQ(s.updaterRetrySeconds, 2);
    EXPECT_EQ(s.allowUnsignedDatabases, c.allowed) << c.allowUnsigned;
  }
}

TEST(Settings, JoinUrlPutsOneSlashBetween) {
  const struct { const char* base; const char* path; const char* url; } cases[] = {
      {"http://a.test", "/reportbug.php", "http://a.test/reportbug.php"},
      {"http://a.test/", "/reportbug.php", "http://a.test/reportbug.php"},
      {"http://a.test//", "reportbug.php", "http://a.test/reportbug.php"},
      {"http://a.test", "", "http://a.test"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinUrl(c.base, c.path), c.url) << c.base << " " << c.path;
}

}  // namespace
}  // namespace norvane::testing
