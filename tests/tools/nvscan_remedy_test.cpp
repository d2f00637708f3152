// nvscan --quarantine --fix on a planted machine state under Wine: files with
// awkward attributes, an infected folder tree, a program running under a
// threat's name and Run values in HKCU and HKLM that start the alerted files.
// Afterwards nothing alerted is left, the quarantine holds a coded copy of
// every file, and the store gives every byte back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "database/data_file.h"
#include "host_links.h"
#include "machine_state.h"
#include "planted_machine.h"
#include "quarantine/quarantine_store.h"
#include "scan/file_tests.h"
#include "base/path_text.h"
#include "ignore/ignore_lists.h"
#include "scan_test_support.h"

namespace norvane {
namespace {

using testing::RegString;
using testing::RegValueGuard;
using testing::WriteRegString;

constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Not the built-in default, so a copy decodes only when nvscan read norvane.ini.
constexpr const char* kPassword = "24681357";

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The console's text mode writes CR LF.
std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// Bytes that differ from file to file and include every value.
std::string Content(const std::string& seed, std::size_t size) {
  std::string bytes(size, '\0');
  unsigned state = 2166136261u;
  for (char c : seed) state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
  for (char& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<char>(state >> 16);
  }
  return bytes;
}

class NvscanRemedyTest : public ::testing::Test {
 protected:
  NvscanRemedyTest() : planted_("nvr") {}

  void SetUp() override {
    // nvscan keeps its quarantine and reads norvane.ini and RegBase.rgk beside
    // itself: a copy of its own keeps them away from the build's bin folder.
    program_ = planted_.MakeFolder("program") + "\\";
    scratch_ = planted_.MakeFolder("scratch") + "\\";
    const std::string bin = TestProgramFolder();
    ASSERT_TRUE(CopyFileA((bin + "nvscan.exe").c_str(), (program_ + "nvscan.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((bin + "RegBase.rgk").c_str(), (program_ + "RegBase.rgk").c_str(), FALSE))
        << "the build puts the shipped RegBase.rgk beside the programs";
    WriteWholeFile(program_ + "norvane.ini", std::string("[Settings]\r\nQuarantinePassword=") + kPassword + "\r\n");
  }

  // Plants a file and remembers its bytes for the checks afterwards.
  std::string PlantFile(const std::string& relative, std::size_t size, DWORD attributes = 0) {
    const std::string path = planted_.Plant(relative, Content(relative, size));
    if (attributes) SetFileAttributesA(path.c_str(), attributes);
    originals_[path] = ReadWholeFile(path);
    return path;
  }

  int Nvscan(const std::vector<std::string>& databaseLines, const std::string& options, std::string& out,
             std::string& err) {
    const std::string text = DatabaseText(databaseLines);
    const std::vector<std::uint8_t> image = EncodePlainDataFile(std::vector<std::uint8_t>(text.begin(), text.end()));
    WriteWholeFile(scratch_ + "files.dat", std::string(image.begin(), image.end()));
    const int code =
        RunProgramCapturing(program_ + "nvscan.exe", "--db \"" + scratch_ + "files.dat\" " + options, scratch_, out, err);
    out = WithoutCarriageReturns(out);
    err = WithoutCarriageReturns(err);
    return code;
  }

  PlantedMachine planted_;
  std::string program_;
  std::string scratch_;
  std::map<std::string, std::string> originals_;
};

TEST_F(NvscanRemedyTest, QuarantineThenFixLeavesNothingAndKeepsEveryByte) {
  const std::string plain = PlantFile("plain.exe", 4096 + 13);
  const std::string readOnly = PlantFile("readonly.exe", 13, FILE_ATTRIBUTE_READONLY);
  const std::string hidden = PlantFile("hidden.dll", 777, FILE_ATTRIBUTE_HIDDEN);
  const std::string system = PlantFile("system.sys", 2048, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
  const std::string inFolder1 = PlantFile("infected\\a.txt", 100);
  const std::string inFolder2 = PlantFile("infected\\sub\\b.txt", 5000, FILE_ATTRIBUTE_HIDDEN);
  const std::string inFolder3 = PlantFile("infected\\sub\\deeper\\c.bin", 31);
  const std::string bystander = PlantFile("bystander.exe", 64);
  const DWORD runnerPid = planted_.StartProgram("run\\nvrrunner.exe");
  const std::string runner = planted_.Root() + "run\\nvrrunner.exe";
  originals_[runner] = ReadWholeFile(runner);

  // Autostart values that start alerted files, quoted and with switches, and
  // one that starts a file nobody alerted.
  RegValueGuard userRun(HKEY_CURRENT_USER, kRunKey, "nvr_plain");
  RegValueGuard machineRun(HKEY_LOCAL_MACHINE, kRunKey, "nvr_runner");
  RegValueGuard machineRunHidden(HKEY_LOCAL_MACHINE, kRunKey, "nvr_hidden");
  RegValueGuard userRunOther(HKEY_CURRENT_USER, kRunKey, "nvr_bystander");
  WriteRegString(HKEY_CURRENT_USER, kRunKey, "nvr_plain", "\"" + plain + "\" /autorun");
  WriteRegString(HKEY_LOCAL_MACHINE, kRunKey, "nvr_runner", "\"" + runner + "\" -quiet -s");
  WriteRegString(HKEY_LOCAL_MACHINE, kRunKey, "nvr_hidden", "rundll32.exe \"" + hidden + "\",Start");
  WriteRegString(HKEY_CURRENT_USER, kRunKey, "nvr_bystander", "\"" + bystander + "\" /x");

  const std::vector<std::string> database = {
      "[Start]",
      "[Trojan.Plain]:%%WinTemp%%\\nvr\\plain.exe",
      "[Trojan.ReadOnly]:%%WinTemp%%\\nvr\\readonly.exe",
      "[Spy.Hidden]:%%WinTemp%%\\nvr\\hidden.dll",
      "[Rootkit.System]:%%WinTemp%%\\nvr\\system.sys",
      "[Worm.Folder]:%%WinTemp%%\\nvr\\infected\\\\",
      "[Trojan.Runner]:%%WinTemp%%\\nvr\\run\\nvrrunner.exe",
      "[Trojan.Absent]:%%WinTemp%%\\nvr\\absent.exe",
  };
  std::string out, err;
  ASSERT_EQ(Nvscan(database, "--quarantine --fix", out, err), 1) << out << err;

  // Eight files kept (three from the folder tree), eleven things removed
  // (the eight files and the three folders).
  EXPECT_NE(out.find("\nquarantined 8 of 8 files\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\ncleaned 11, failed 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Information: 8 alerts have been added to quarantine! Note: To Clean reported tasks please "
                     "click on Fix Button\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(err, "");

  // Nothing alerted is left; the bystander and its value are untouched.
  EXPECT_TRUE(planted_.HasEnded(runnerPid));
  for (const auto& [path, bytes] : originals_) {
    if (path != bystander) EXPECT_FALSE(Exists(path)) << path;
  }
  EXPECT_FALSE(Exists(planted_.Root() + "infected"));
  EXPECT_EQ(ReadWholeFile(bystander), originals_[bystander]);
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, kRunKey, "nvr_plain"), "<missing>");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kRunKey, "nvr_runner"), "<missing>");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kRunKey, "nvr_hidden"), "<missing>");
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, kRunKey, "nvr_bystander"), "\"" + bystander + "\" /x");

  // One index entry and one coded copy per file: as long as the file, never its bytes.
  QuarantineStore store(program_, kPassword);
  ASSERT_TRUE(store.LoadQuarantineIndex(store.IndexPath()));
  ASSERT_EQ(store.Entries().size(), originals_.size() - 1);
  for (const TQFileList& entry : store.Entries()) {
    SCOPED_TRACE(entry.OriginalPath);
    const auto original = originals_.find(entry.OriginalPath);
    ASSERT_NE(original, originals_.end()) << "an entry for a file that was alerted, as nvscan names it";
    const std::string coded = ReadWholeFile(entry.StoredPath);
    EXPECT_EQ(coded.size(), original->second.size());
    EXPECT_NE(coded, original->second);
    EXPECT_EQ(FolderOf(entry.StoredPath), program_ + "Quarantine\\");
  }

  // Every file comes back byte for byte, into folders the fix removed.
  for (const auto& [path, bytes] : originals_) {
    if (path == bystander) continue;
    SCOPED_TRACE(path);
    EXPECT_EQ(store.RestoreFromQuarantine(path, FolderOf(path)), RestoreResult::Restored);
    EXPECT_EQ(ReadWholeFile(path), bytes);
  }
  EXPECT_TRUE(store.Entries().empty());
}

// A copy of an alerted file under another name on a second drive: --full lists
// it as a copy of the same threat, and --fix cleans it with the original. A file
// of the same size with other bytes stays.
TEST_F(NvscanRemedyTest, FullScanFindsACopyOnAnotherDriveAndTheFixCleansIt) {
  const std::string evil = PlantFile("evil.exe", 3000);
  const std::string driveFolder = planted_.MakeFolder("drive-n");
  planted_.Plant("drive-n\\games\\setup.exe", originals_[evil]);
  const std::string sameSize = PlantFile("drive-n\\games\\other.exe", 3000);
  HostDriveLetter drive('N', driveFolder);
  ASSERT_TRUE(drive.Mapped());
  const std::vector<std::string> database = {"[Start]", "[Trojan.Evil]:%%WinTemp%%\\nvr\\evil.exe"};
  const std::string md5 = FileMd5Text(evil);

  std::string out, err;
  ASSERT_EQ(Nvscan(database, "--full --drives N: --report-only --format tsv", out, err), 1) << out << err;
  EXPECT_EQ(out, "file\tTrojan.Evil\t" + evil + "\t" + md5 + "\t3\ncopy\tTrojan.Evil\tN:\\games\\setup.exe\t" + md5 +
                     "\t0\n");

  ASSERT_EQ(Nvscan(database, "--full --drives N: --fix", out, err), 1) << out << err;
  EXPECT_NE(out.find("  copy: N:\\games\\setup.exe\n    threat Trojan.Evil, MD5 " + md5 + ", database line 0\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Full scan of N:\\: 2 files checked, 1 copies found.\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": Infected file (Trojan.Evil) N:\\games\\setup.exe\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\ncleaned 2, failed 0\n"), std::string::npos) << out;
  EXPECT_FALSE(Exists(evil));
  EXPECT_FALSE(Exists(driveFolder + "\\games\\setup.exe"));
  EXPECT_EQ(ReadWholeFile(sameSize), originals_[sameSize]);
}

TEST_F(NvscanRemedyTest, NoFileIsCleanedThatCouldNotBeKept) {
  const std::string first = PlantFile("first.exe", 300);
  const std::string second = PlantFile("second.exe", 301);
  const std::vector<std::string> database = {
      "[Start]",
      "[Trojan.First]:%%WinTemp%%\\nvr\\first.exe",
      "[Trojan.Second]:%%WinTemp%%\\nvr\\second.exe",
  };
  // An index another program holds open cannot be read, so adding would drop
  // its entries: nothing is added, and then nothing may be deleted.
  WriteWholeFile(program_ + "Quarantine.info", "");
  HANDLE index = CreateFileA((program_ + "Quarantine.info").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(index, INVALID_HANDLE_VALUE);
  std::string out, err;
  const int code = Nvscan(database, "--format tsv --quarantine --fix", out, err);
  CloseHandle(index);

  EXPECT_EQ(code, 2) << out << err;
  EXPECT_EQ(ReadWholeFile(first), originals_[first]);
  EXPECT_EQ(ReadWholeFile(second), originals_[second]);
  EXPECT_NE(err.find("quarantined 0 of 2 files, 2 could not be kept (2 x The quarantine index cannot be read!)\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("\ncleaned 0, failed 0, left 2 without a copy in the quarantine (2 could not be kept)\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("Cleaning Trojan."), std::string::npos) << err;
  // With --format tsv the work goes to stderr: stdout holds only the alerts.
  EXPECT_EQ(out, "file\tTrojan.First\t" + first + "\t" + FileMd5Text(first) + "\t3\n" + "file\tTrojan.Second\t" +
                     second + "\t" + FileMd5Text(second) + "\t4\n");
}

TEST_F(NvscanRemedyTest, TheFixDeletesOnlyWhatTheQuarantineReallyKeeps) {
  const std::string fresh = PlantFile("fresh.exe", 500);
  const std::string keptEarlier = PlantFile("earlier.exe", 501);
  const std::string copyGone = PlantFile("gone.exe", 502);
  const std::string changed = PlantFile("changed.exe", 503);
  const std::string pattern = PlantFile("wild\\dropa.exe", 504);
  // An earlier run kept three of them; then one copy went and one file changed.
  {
    QuarantineStore earlier(program_, kPassword);
    for (const std::string& path : {keptEarlier, copyGone, changed}) {
      ASSERT_EQ(earlier.AddToQuarantine(path, "Trojan.Earlier", FileMd5Text(path)), AddResult::Added) << path;
    }
    for (const TQFileList& entry : earlier.Entries()) {
      if (entry.OriginalPath == copyGone) ASSERT_TRUE(DeleteFileA(entry.StoredPath.c_str()));
    }
  }
  planted_.Plant("changed.exe", Content("changed since", 503));
  originals_[changed] = ReadWholeFile(changed);

  const std::vector<std::string> database = {
      "[Start]",
      "[Trojan.Fresh]:%%WinTemp%%\\nvr\\fresh.exe",
      "[Trojan.Earlier]:%%WinTemp%%\\nvr\\earlier.exe",
      "[Trojan.Gone]:%%WinTemp%%\\nvr\\gone.exe",
      "[Trojan.Changed]:%%WinTemp%%\\nvr\\changed.exe",
      // A name-pattern find: its programs are ended, it is never copied.
      "[Spy.Wild]:%%WinTemp%%\\nvr\\wild\\drop<>.exe",
  };
  std::string out, err;
  EXPECT_EQ(Nvscan(database, "--quarantine --fix", out, err), 2) << out << err;

  EXPECT_NE(out.find("\nquarantined 1 of 4 files, 1 kept earlier, 2 could not be kept (2 x The earlier copy in "
                     "quarantine is missing or differs from the file!), 1 name-pattern finds not copied\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\ncleaned 2, failed 0, left 3 without a copy in the quarantine (2 could not be kept, 1 "
                     "name-pattern finds, never copied)\n"),
            std::string::npos)
      << out;
  EXPECT_FALSE(Exists(fresh));
  EXPECT_FALSE(Exists(keptEarlier));
  for (const std::string& left : {copyGone, changed, pattern}) EXPECT_EQ(ReadWholeFile(left), originals_[left]) << left;
}

// nvscan honours the file ignore list beside it, as the window keeps it, and
// --no-ignore scans everything.
TEST_F(NvscanRemedyTest, FilesUnderAnIgnoredFolderAreNotAlertedUnlessNoIgnoreIsGiven) {
  const std::string kept = PlantFile("kept\\tool.exe", 64);
  const std::string other = PlantFile("other.exe", 64);
  IgnoreLists lists;
  lists.AddFileIgnoreEntry(FolderIgnoreEntry(planted_.Root() + "kept"));
  ASSERT_TRUE(lists.SaveFileIgnoreList(program_ + kFileIgnoreListName));
  const std::vector<std::string> database = {"[Start]", "[Trojan.Kept]:%%WinTemp%%\\nvr\\kept\\tool.exe",
                                             "[Trojan.Other]:%%WinTemp%%\\nvr\\other.exe"};
  std::string out, err;
  ASSERT_EQ(Nvscan(database, "--report-only", out, err), 1) << out << err;
  EXPECT_NE(out.find("Found 1 alerts"), std::string::npos) << out;
  EXPECT_EQ(out.find("Trojan.Kept"), std::string::npos) << out;
  EXPECT_NE(out.find(": On the ignore list, not reported: " + kept + "\n"), std::string::npos) << out;

  ASSERT_EQ(Nvscan(database, "--report-only --no-ignore", out, err), 1) << out << err;
  EXPECT_NE(out.find("Found 2 alerts"), std::string::npos) << out;
  EXPECT_NE(out.find("threat Trojan.Kept"), std::string::npos) << out;
}

}  // namespace
}  // namespace norvane
