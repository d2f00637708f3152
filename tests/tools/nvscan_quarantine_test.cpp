// nvscan --list-quarantine and --restore N under Wine, on the quarantine beside
// a copy of nvscan.exe whose norvane.ini names a password of its own, so that a
// copy only decodes when nvscan read it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "planted_machine.h"
#include "quarantine/quarantine_store.h"
#include "scan/file_tests.h"
#include "base/path_text.h"

namespace norvane {
namespace {

// Used both for norvane.ini and for the stores the tests open themselves; the two must agree, or
// nvscan could not decode the copies made here.
constexpr const char* kPassword = "13572468";

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Lets the expected texts below end their lines with a plain "\n".
std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// Each test gets a program folder of its own, holding a copy of nvscan.exe, its norvane.ini and
// the quarantine. The tests fill and read that quarantine through QuarantineStore, while nvscan
// works on it as a separate process, so the two sides meet only in the files on disk.
class NvscanQuarantineTest : public ::testing::Test {
 protected:
  NvscanQuarantineTest() : planted_("nvq") {}

  void SetUp() override {
    // The closing backslash is part of both paths, as file names are appended to them directly.
    program_ = planted_.MakeFolder("program") + "\\";
    scratch_ = planted_.MakeFolder("scratch") + "\\";
    // If this copy fails, the assertion ends SetUp and the test body does not run.
    ASSERT_TRUE(CopyFileA((TestProgramFolder() + "nvscan.exe").c_str(), (program_ + "nvscan.exe").c_str(), FALSE));
    WriteWholeFile(program_ + "norvane.ini", std::string("[Settings]\r\nQuarantinePassword=") + kPassword + "\r\n");
  }

  // A file put into the quarantine as a scan's "Add to Quarantine" does; an
  // empty MD5 as "Add Task" by hand does.
  std::string Quarantined(const std::string& relative, const std::string& task, bool withMd5 = true) {
    // The content is made from the relative path, so files planted under different paths differ in
    // their bytes. Adding to the quarantine leaves the planted file in place, and tests that need
    // it gone remove it themselves.
    const std::string path = planted_.Plant(relative, "bytes of " + relative);
    QuarantineStore store(program_, kPassword);
    EXPECT_EQ(store.AddToQuarantine(path, task, withMd5 ? FileMd5Text(path) : ""), AddResult::Added);
    return path;
  }
  // Opens a new store on each call, so that the entries come from the index on disk and include
  // what nvscan has changed there.
  QuarantineEntries Entries() const {
    QuarantineStore store(program_, kPassword);
    store.LoadQuarantineIndex(store.IndexPath());
    return store.Entries();
  }
  // Returns the exit code, which these tests expect to be 0 for success and 2 for a command that
  // could not be carried out.
  int Nvscan(const std::string& options, std::string& out, std::string& err) {
    const int code = RunProgramCapturing(program_ + "nvscan.exe", options, scratch_, out, err);
    out = WithoutCarriageReturns(out);
    err = WithoutCarriageReturns(err);
    return code;
  }
  std::string IndexFile() const { return program_ + "Quarantine.info"; }

  PlantedMachine planted_;
  std::string program_;
  std::string scratch_;
};

// The time text of each entry is taken from the index, since it can't be known beforehand. The
// plain list prints "-" for a missing MD5 and leaves the tab in the task name alone. The tsv list
// leaves the MD5 field empty and turns that tab into a blank, so every line keeps its five fields.
TEST_F(NvscanQuarantineTest, ListPrintsEveryEntryInIndexOrder) {
  const std::string first = Quarantined("a\\first.exe", "Trojan.First");
  const std::string second = Quarantined("b\\second.dll", "Worm\tTabbed");
  const std::string byHand = Quarantined("c\\hand.txt", "Unknown", false);
  const QuarantineEntries entries = Entries();
  ASSERT_EQ(entries.size(), 3u);

  std::string out, err;
  ASSERT_EQ(Nvscan("--list-quarantine", out, err), 0) << out << err;
  EXPECT_EQ(out, "1  " + entries[0].AddedText + "  Trojan.First  " + first + "  " + FileMd5Text(first) + "\n" +
                     "2  " + entries[1].AddedText + "  Worm\tTabbed  " + second + "  " + FileMd5Text(second) + "\n" +
                     "3  " + entries[2].AddedText + "  Unknown  " + byHand + "  -\n");
  EXPECT_EQ(err, "");

  ASSERT_EQ(Nvscan("--list-quarantine --format tsv", out, err), 0) << out << err;
  EXPECT_EQ(out, "1\t" + entries[0].AddedText + "\tTrojan.First\t" + first + "\t" + FileMd5Text(first) + "\n" +
                     "2\t" + entries[1].AddedText + "\tWorm Tabbed\t" + second + "\t" + FileMd5Text(second) + "\n" +
                     "3\t" + entries[2].AddedText + "\tUnknown\t" + byHand + "\t\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(Entries(), entries) << "listing changes nothing";
}

TEST_F(NvscanQuarantineTest, AnEmptyQuarantineIsNoErrorAnUnreadableIndexIs) {
  std::string out, err;
  // The round without an index must come first, as the second one creates the file. Both count as
  // an empty quarantine: listing succeeds, and the tsv list prints nothing at all, not even the
  // sentence.
  for (const bool withEmptyIndex : {false, true}) {
    SCOPED_TRACE(withEmptyIndex ? "an empty Quarantine.info" : "no Quarantine.info");
    if (withEmptyIndex) WriteWholeFile(IndexFile(), "");
    EXPECT_EQ(Nvscan("--list-quarantine", out, err), 0) << err;
    EXPECT_EQ(out, "The quarantine is empty.\n");
    EXPECT_EQ(Nvscan("--list-quarantine --format tsv", out, err), 0) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(Nvscan("--restore 1", out, err), 2);
    EXPECT_EQ(err, "nvscan: the quarantine has no entry 1 (it holds 0)\n");
  }

  Quarantined("held\\x.exe", "Trojan.X");
  // A share mode of 0 makes every other attempt to open the index fail until the handle is closed.
  HANDLE holder = CreateFileA(IndexFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const int listed = Nvscan("--list-quarantine", out, err);
  // Kept aside because the next run writes into the same string.
  const std::string listErr = err;
  const int restored = Nvscan("--restore 1", out, err);
  // Closed before the checks, since Entries below has to open the index again.
  CloseHandle(holder);
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(listErr, "nvscan: " + IndexFile() + " cannot be read\n");
  EXPECT_EQ(restored, 2);
  EXPECT_EQ(err, "nvscan: " + IndexFile() + " cannot be read\n");
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(NvscanQuarantineTest, RestorePutsEntryNBackIntoItsOwnFolder) {
  const std::string first = Quarantined("a\\first.exe", "Trojan.First");
  const std::string second = Quarantined("gone\\deeper\\second.dll", "Worm.Second");
  const std::string third = Quarantined("c\\third.sys", "Rootkit.Third");
  const std::string secondBytes = ReadWholeFile(second);
  // Takes away both "gone" and "deeper", so the restore has to make the folders again before it
  // can write the file.
  RemoveTree(planted_.Root() + "gone");

  std::string out, err;
  ASSERT_EQ(Nvscan("--restore 2", out, err), 0) << out << err;
  EXPECT_EQ(out, "restored " + second + "\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(ReadWholeFile(second), secondBytes);
  // The restored entry leaves the index and the later ones move up: the third file, listed as 3
  // before, is now entry 2.
  const QuarantineEntries left = Entries();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].OriginalPath, first);
  EXPECT_EQ(left[1].OriginalPath, third);
}

TEST_F(NvscanQuarantineTest, ARestoreThatCannotBeDoneSaysWhyAndChangesNothing) {
  const std::string tampered = Quarantined("t\\tampered.exe", "Trojan.Tampered");
  const std::string missing = Quarantined("m\\missing.exe", "Trojan.Missing");
  const QuarantineEntries entries = Entries();
  const std::string tamperedCopy = program_ + "Quarantine\\tampered.exe";
  std::string coded = ReadWholeFile(tamperedCopy);
  // Flipping one bit keeps the length of the coded copy but changes what it decodes to, so only
  // the MD5 comparison can notice it.
  coded[3] = static_cast<char>(coded[3] ^ 1);
  WriteWholeFile(tamperedCopy, coded);
  ASSERT_TRUE(DeleteFileA((program_ + "Quarantine\\missing.exe").c_str()));
  // The originals must be gone first; otherwise the checks at the end could not show that the
  // failed restores wrote nothing.
  for (const auto& path : {tampered, missing}) ASSERT_TRUE(DeleteFileA(path.c_str()));

  // Entry numbers follow the order of adding, from 1, so tampered is 1, missing is 2, and 3 is
  // just past the end. A failed restore removes no entry, which keeps these numbers right from one
  // case to the next.
  const struct {
    const char* options;
    std::string error;
  } cases[] = {
      {"--restore 1",
       "nvscan: entry 1 not restored: The decoded copy does not match its MD5 (damaged, or coded with another "
       "password); nothing written: " + tampered + "\n"},
      {"--restore 2", "nvscan: entry 2 not restored: Its coded copy is missing: " + missing + "\n"},
      {"--restore 3", "nvscan: the quarantine has no entry 3 (it holds 2)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    std::string out, err;
    EXPECT_EQ(Nvscan(c.options, out, err), 2) << out << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, c.error);
  }
  EXPECT_FALSE(Exists(tampered));
  EXPECT_FALSE(Exists(missing));
  // The damaged copy must stay as it was, byte for byte, and keep its entry in the index.
  EXPECT_EQ(ReadWholeFile(tamperedCopy), coded);
  EXPECT_EQ(Entries(), entries);
}

}  // namespace
}  // namespace norvane
