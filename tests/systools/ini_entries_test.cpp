/*
 * Runs the ini scan and rewrite on the real System.ini and Win.ini of the Windows folder. Each
 * test writes a whole file, scans it, passes a scanned line through ToggledIniLine to
 * ChangeIniLine, and checks both the bytes on disk and a second scan. The fixture's guards hold
 * the original contents, so the tests may overwrite or remove the files freely.
 */
#include "systools/ini_entries.h"

#include "machine_state.h"

namespace norvane {
namespace {

using namespace testing;

// The prefix's own System.ini and Win.ini, put back after each test.
class IniFiles : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so both paths must stay above the
  // guards that take them.
  std::string systemIni_ = *WindowsIniPath(kSystemIni);
  std::string winIni_ = *WindowsIniPath(kWinIni);
  FileGuard systemGuard_{systemIni_};
  FileGuard winGuard_{winIni_};
};

TEST_F(IniFiles, PathsAreInTheWindowsFolder) {
  EXPECT_EQ(systemIni_, WindowsDirectory() + "\\System.ini");
  EXPECT_EQ(winIni_, WindowsDirectory() + "\\Win.ini");
}

TEST_F(IniFiles, SwitchingASystemIniDeviceLineOffRewritesTheWholeFile) {
  WriteFileText(systemIni_,
                "[boot]\r\nShell=Explorer.exe\r\n[386Enh]\r\n  DEVICE=C:\\Drv\\Spy.386\r\nKeyboard=KBD.DRV\r\n");
  auto lines = ScanIniFile(systemIni_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].line, "device=c:\\drv\\spy.386");
  EXPECT_TRUE(lines[0].active);

  ChangeIniLine(systemIni_, lines[0].line, *ToggledIniLine(lines[0].line, false));
  EXPECT_EQ(ReadFileText(systemIni_),
            "[boot]\r\nshell=explorer.exe\r\n[386enh]\r\n;device=c:\\drv\\spy.386\r\nkeyboard=kbd.drv\r\n");
  // The rewrite may leave no ".new" file beside the ini file.
  EXPECT_FALSE(fs::exists(systemIni_ + ".new"));
  lines = ScanIniFile(systemIni_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].active);
}

TEST_F(IniFiles, SwitchingAWinIniRunLineOnChangesEveryCopy) {
  WriteFileText(winIni_, "[windows]\r\n;RUN=c:\\x\\tray.exe\r\nload=\r\n;run=c:\\x\\tray.exe\r\n");
  auto lines = ScanIniFile(winIni_);
  // The empty "load=" counts as a startup line as well, which makes three with the two commented
  // run lines.
  ASSERT_EQ(lines.size(), 3u);
  ChangeIniLine(winIni_, lines[0].line, *ToggledIniLine(lines[0].line, true));
  EXPECT_EQ(ReadFileText(winIni_), "[windows]\r\nrun=c:\\x\\tray.exe\r\nload=\r\nrun=c:\\x\\tray.exe\r\n");
  lines = ScanIniFile(winIni_);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].active && lines[1].active && lines[2].active);
}

TEST_F(IniFiles, AMissingFileIsAnErrorAndChangesNothing) {
  // The removal lasts for this test only, as winGuard_ writes the file back.
  fs::remove(winIni_);
  EXPECT_THROW(ScanIniFile(winIni_), IniFileError);
  EXPECT_THROW(ChangeIniLine(winIni_, "run=", ";run="), IniFileError);
  EXPECT_FALSE(fs::exists(winIni_));
}

TEST_F(IniFiles, AFileWithoutStartupLinesListsNothing) {
  WriteFileText(systemIni_, "[drivers]\r\nwave=mmdrv.dll\r\n");
  EXPECT_TRUE(ScanIniFile(systemIni_).empty());
}

}  // namespace
}  // namespace norvane
