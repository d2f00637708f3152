// The store against real files in a temporary program folder under Wine.
#include "quarantine/quarantine_store.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../database/test_files.h"
#include "known_sample.h"
#include "quarantine/quarantine_coding.h"
#include "scan/md5_text.h"
#include "base/path_text.h"
#include "reference_coding.h"

namespace norvane {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Seeded, so a failing case repeats with the same bytes. Files that must be told apart get
// different seeds or sizes.
Bytes RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

// Uses the program's own MD5 function, so a match shows that the store hashed the same bytes, not
// that the hash itself is right.
std::string Md5Text(const Bytes& bytes) { return Md5TextOf(bytes.data(), bytes.size()); }

std::string Upper(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Files and folders alike, sorted because the directory iterator promises no order. A folder that
// does not exist gives an empty list, so an empty result alone does not show that the folder is
// there.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (!Exists(folder)) return names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadText(const std::string& path) {
  const Bytes bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Holds a file open without letting others delete it, as a running program would.
class OpenWithoutDeleteSharing {
 public:
  // Sharing is for reading alone: the store can still open and decode the file, but deleting or
  // replacing it fails with a sharing violation. The constructor does not report a failed open, so
  // a test must check Held() first.
  explicit OpenWithoutDeleteSharing(const std::string& path)
      : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~OpenWithoutDeleteSharing() { Close(); }
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
  // May be called twice: the handle is reset, so the destructor after an early Close() does
  // nothing.
  void Close() {
    if (Held()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

class QuarantineStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = dir_.Folder() + "program\\";
    files_ = dir_.Folder() + "files\\";
    std::filesystem::create_directories(program_);
    std::filesystem::create_directories(files_);
  }

  // A store as a fresh run of the program has it: nothing loaded yet.
  QuarantineStore NewRun(const std::string& password = kDefaultQuarantinePassword) const {
    // A new object shares no memory with earlier ones, so what it knows of them comes from the
    // disk.
    return QuarantineStore(program_, password);
  }
  // Creates the folders on the way and returns the full path, which is also the key the store
  // later finds the entry by.
  std::string Plant(const std::string& relative, const Bytes& bytes) const {
    const std::string path = files_ + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path, bytes);
    return path;
  }
  // No trailing backslash here, unlike program_ and files_, so the tests add one before a file
  // name.
  std::string QuarantineFolder() const { return program_ + "Quarantine"; }
  std::string IndexFile() const { return program_ + "Quarantine.info"; }

  testing::TempFolder dir_;
  std::string program_;
  std::string files_;
};

// ---- add and restore --------------------------------------------------------------

TEST_F(QuarantineStoreTest, AddThenRestoreGivesEveryByteBack) {
  // Empty, one block and a tail, exactly one copy block, several blocks and a
  // tail, exactly one transfer of the file, several transfers and a tail.
  const std::size_t sizes[] = {0, 13, 4096, 3 * 4096 + 5, 100003, quarantine_io::kCopyTransferSize,
                               2 * quarantine_io::kCopyTransferSize + 13};
  // In blocks of 8 bytes, 13 and 3 * 4096 + 5 leave a tail of 5 and 100003 a tail of 3; size 0
  // gives an empty copy that must still restore.
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const Bytes content = RandomBytes(size, static_cast<unsigned>(size));
    const std::string folder = "size" + std::to_string(size) + "\\";
    const std::string source = Plant(folder + "file" + std::to_string(size) + ".bin", content);
    QuarantineStore store = NewRun();

    ASSERT_EQ(store.AddToQuarantine(source, "Trojan.Test", Md5Text(content)), AddResult::Added);
    ASSERT_EQ(store.Entries().size(), 1u);
    // A copy of the entry, because its stored path is needed after the restore has dropped the
    // entry from the list.
    const TQFileList entry = store.Entries()[0];
    EXPECT_EQ(entry.OriginalPath, source);
    EXPECT_EQ(entry.StoredPath, QuarantineFolder() + "\\file" + std::to_string(size) + ".bin");
    EXPECT_EQ(entry.TaskName, "Trojan.Test");
    EXPECT_NE(entry.AddedText.find(", "), std::string::npos) << entry.AddedText;
    EXPECT_EQ(entry.Md5, Md5Text(content));
    EXPECT_EQ(ReadBytes(source), content) << "the source stays where it was";
    EXPECT_EQ(ReadBytes(entry.StoredPath), testing::ReferenceStore(kDefaultQuarantinePassword, content));
    EXPECT_EQ(ReadText(IndexFile()), FormatQuarantineIndex(store.Entries()));

    // With the source gone, the bytes read back below must have come from the stored copy.
    ASSERT_TRUE(DeleteFileA(source.c_str()));
    EXPECT_EQ(store.RestoreFromQuarantine(source, files_ + folder), RestoreResult::Restored);
    EXPECT_EQ(ReadBytes(source), content);
    EXPECT_FALSE(Exists(entry.StoredPath));
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(ReadText(IndexFile()), "") << "an empty index is an empty file";
    EXPECT_EQ(NamesIn(files_ + folder), std::vector<std::string>{"file" + std::to_string(size) + ".bin"})
        << "no temporary file stays behind";
  }
}

// The copy codes whole transfers, reads ahead into a ring of them and is
// flushed on the way by a thread of its own: whatever the size, the stored
// copy must still be the coding of the file as one stream.
TEST_F(QuarantineStoreTest, TheStoredCopyIsTheCodingOfTheFileAtEveryBoundaryOfTheCopy) {
  using quarantine_io::kCopyBlockSize;
  using quarantine_io::kCopyFlushEvery;
  using quarantine_io::kCopyTransferSize;
  // One byte below or above a limit is where a copy loop would lose, repeat or misplace data. The
  // last size passes two flush points and goes on for more than a transfer.
  const std::size_t sizes[] = {1,
                               kCopyBlockSize - 1,
                               kCopyBlockSize + 1,
                               kCopyTransferSize - 1,
                               kCopyTransferSize + 1,
                               kCopyFlushEvery,
                               kCopyFlushEvery + 1,
                               2 * kCopyFlushEvery + kCopyTransferSize + 13};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const Bytes content = RandomBytes(size, static_cast<unsigned>(size) + 7);
    const std::string source = Plant("edge" + std::to_string(size) + ".bin", content);
    QuarantineStore store = NewRun();

    ASSERT_EQ(store.AddToQuarantine(source, "Edge", Md5Text(content)), AddResult::Added);
    const TQFileList entry = store.Entries()[0];
    // Comparing the whole file with the reference catches a chaining state that restarts at a
    // transfer: the bytes after the join would then differ.
    EXPECT_TRUE(ReadBytes(entry.StoredPath) == testing::ReferenceStore(kDefaultQuarantinePassword, content));
    EXPECT_EQ(entry.Md5, Md5Text(content));

    ASSERT_TRUE(DeleteFileA(source.c_str()));
    ASSERT_EQ(store.RestoreFromQuarantine(source, files_), RestoreResult::Restored);
    EXPECT_TRUE(ReadBytes(source) == content);
  }
}

TEST_F(QuarantineStoreTest, StoredCopyOfTheSampleHasTheKnownBytes) {
  const std::string source = Plant("sample.txt", testing::SamplePlainBytes());
  QuarantineStore store = NewRun();
  ASSERT_EQ(store.AddToQuarantine(source, "Unknown", ""), AddResult::Added);
  // Fixed bytes, not a round trip: a changed coding that still undid itself would pass a store and
  // restore, but copies already on disk would become unreadable.
  EXPECT_EQ(ReadBytes(QuarantineFolder() + "\\sample.txt"), testing::kSampleStoredBytes);
  EXPECT_EQ(store.Entries()[0].Md5, "") << "no MD5 given, none recorded";
}

TEST_F(QuarantineStoreTest, RestoreIntoAFolderThatNoLongerExists) {
  const Bytes content = RandomBytes(5000, 1);
  const std::string source = Plant("gone\\deeper\\still\\x.dll", content);
  QuarantineStore store = NewRun();
  ASSERT_EQ(store.AddToQuarantine(source, "Adware.X", Md5Text(content)), AddResult::Added);
  // Takes three levels of folders away, so the restore has to create the whole chain before it can
  // write.
  std::filesystem::remove_all(files_ + "gone");

  EXPECT_EQ(store.RestoreFromQuarantine(source, files_ + "gone\\deeper\\still\\"), RestoreResult::Restored);
  EXPECT_EQ(ReadBytes(source), content);
}

TEST_F(QuarantineStoreTest, ReadOnlyHiddenAndSystemFilesAreStoredAndRestored) {
  const Bytes content = RandomBytes(777, 2);
  const std::string source = Plant("attrs.sys", content);
  // The attributes are set before the add, so the store meets a source that it could not open for
  // writing.
  ASSERT_TRUE(SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  QuarantineStore store = NewRun();

  ASSERT_EQ(store.AddToQuarantine(source, "Rootkit.X", Md5Text(content)), AddResult::Added);
  EXPECT_EQ(ReadBytes(store.Entries()[0].StoredPath), testing::ReferenceStore(kDefaultQuarantinePassword, content));

  ASSERT_TRUE(SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(DeleteFileA(source.c_str()));
  EXPECT_EQ(store.RestoreFromQuarantine(source, files_), RestoreResult::Restored);
  EXPECT_EQ(ReadBytes(source), content);
}

TEST_F(QuarantineStoreTest, RestoreReplacesAFileAtTheTarget) {
  const Bytes content = RandomBytes(300, 3);
  const std::string source = Plant("replaced.exe", content);
  QuarantineStore store = NewRun();
  ASSERT_EQ(store.AddToQuarantine(source, "Worm.X", Md5Text(content)), AddResult::Added);
  // Ten other bytes now stand at the target. The restore replaces them without refusing, and the
  // comparison over all 300 bytes shows that nothing of them is left.
  WriteBytes(source, RandomBytes(10, 4));

  EXPECT_EQ(store.RestoreFromQuarantine(source, files_), RestoreResult::Restored);
  EXPECT_EQ(ReadBytes(source), content);
}

TEST_F(QuarantineStoreTest, AWindowGetsATurnBeforeEveryBlockOfACopy) {
  const Bytes content = RandomBytes(3 * 4096 + 1, 30);
  const std::string source = Plant("long.bin", content);
  QuarantineStore store = NewRun();
  int turns = 0;
  // The callback counts its calls through a reference. The file is 12289 bytes, three blocks of
  // 4096 and one of a single byte, so four turns are the least; the count may be higher.
  store.SetBetweenBlocks([&] { ++turns; });
  ASSERT_EQ(store.AddToQuarantine(source, "X", ""), AddResult::Added);
  EXPECT_GE(turns, 4);
  turns = 0;
  ASSERT_EQ(store.RestoreFromQuarantine(source, files_), RestoreResult::Restored);
  EXPECT_GE(turns, 4);
}

// ---- duplicates and names ---------------------------------------------------------

TEST_F(QuarantineStoreTest, AddingTheSamePathTwiceCopiesNothingTheSecondTime) {
  const std::string source = Plant("twice.exe", RandomBytes(100, 5));
  QuarantineStore store = NewRun();
  ASSERT_EQ(store.AddToQuarantine(source, "A", ""), AddResult::Added);

  // Windows paths do not normally differ by case, so the upper-case spelling is the same file and
  // must hit the same entry.
  const std::string otherCase = Upper(source);
  EXPECT_EQ(store.AddToQuarantine(otherCase, "B", ""), AddResult::AlreadyInQuarantine);
  EXPECT_TRUE(store.IsInQuarantine(otherCase));
  // A later run knows it too, without anyone loading the index for it.
  QuarantineStore later = NewRun();
  EXPECT_EQ(later.AddToQuarantine(source, "C", ""), AddResult::AlreadyInQuarantine);

  EXPECT_EQ(NamesIn(QuarantineFolder()), std::vector<std::string>{"twice.exe"});
  EXPECT_EQ(ParseQuarantineIndex(ReadText(IndexFile())).size(), 1u);
}

TEST_F(QuarantineStoreTest, AnAddInALaterRunKeepsTheEarlierEntries) {
  const std::string first = Plant("first.exe", RandomBytes(50, 6));
  const std::string second = Plant("second.exe", RandomBytes(60, 7));
  // This store is gone at the end of the statement; the index file is what the later run has to
  // build on.
  ASSERT_EQ(NewRun().AddToQuarantine(first, "A", ""), AddResult::Added);

  QuarantineStore later = NewRun();
  ASSERT_EQ(later.AddToQuarantine(second, "B", ""), AddResult::Added);

  const auto saved = ParseQuarantineIndex(ReadText(IndexFile()));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].OriginalPath, first);
  EXPECT_EQ(saved[1].OriginalPath, second);
}

TEST_F(QuarantineStoreTest, SameNamedFilesFromTwoFoldersKeepTheirOwnCopies) {
  const Bytes oneContent = RandomBytes(1000, 8);
  const Bytes twoContent = RandomBytes(2000, 9);
  const std::string one = Plant("one\\svchost.exe", oneContent);
  const std::string two = Plant("two\\svchost.exe", twoContent);
  // A copy left unindexed by an older version must not be written over either.
  std::filesystem::create_directories(QuarantineFolder());
  const Bytes leftover = RandomBytes(64, 10);
  WriteBytes(QuarantineFolder() + "\\svchost.exe.1", leftover);

  QuarantineStore store = NewRun();
  ASSERT_EQ(store.AddToQuarantine(one, "A", Md5Text(oneContent)), AddResult::Added);
  ASSERT_EQ(store.AddToQuarantine(two, "B", Md5Text(twoContent)), AddResult::Added);
  // The first file gets its plain name. For the second that name is taken, .1 belongs to the
  // leftover, and .2 is free. The search has to look at the folder itself, since no entry names
  // the leftover.
  EXPECT_EQ(store.Entries()[0].StoredPath, QuarantineFolder() + "\\svchost.exe");
  EXPECT_EQ(store.Entries()[1].StoredPath, QuarantineFolder() + "\\svchost.exe.2");
  EXPECT_EQ(ReadBytes(QuarantineFolder() + "\\svchost.exe.1"), leftover);

  std::filesystem::remove_all(files_ + "one");
  std::filesystem::remove_all(files_ + "two");
  QuarantineStore later = NewRun();
  // Restored in the reverse order of the adds, by a run that has just the index to tell the two
  // copies apart.
  EXPECT_EQ(later.RestoreFromQuarantine(two, files_ + "two\\"), RestoreResult::Restored);
  EXPECT_EQ(later.RestoreFromQuarantine(one, files_ + "one\\"), RestoreResult::Restored);
  EXPECT_EQ(ReadBytes(one), oneContent);
  EXPECT_EQ(ReadBytes(two), twoContent);
}

// ---- the index file ---------------------------------------------------------------

TEST_F(QuarantineStoreTest, IndexWhoseLineCountIsNotAMultipleOfFive) {
  // Five lines for the first entry and two for the second. The copies named here do not exist,
  // which loading does not mind.
  const std::string seven =
      "C:\\a\\x.exe\r\n" + QuarantineFolder() + "\\x.exe\r\nTrojan.X\r\n1.1.2026, 10:00:00\r\n\r\n"
      "C:\\b\\y.exe\r\n" + QuarantineFolder() + "\\y.exe\r\n";
  WriteBytes(IndexFile(), Bytes(seven.begin(), seven.end()));
  QuarantineStore store = NewRun();

  ASSERT_TRUE(store.LoadQuarantineIndex(IndexFile()));
  ASSERT_EQ(store.Entries().size(), 2u);
  EXPECT_EQ(store.Entries()[1].OriginalPath, "C:\\b\\y.exe");
  EXPECT_EQ(store.Entries()[1].TaskName, "");
  EXPECT_EQ(store.Entries()[1].Md5, "");
  EXPECT_TRUE(store.IsInQuarantine("c:\\B\\Y.EXE"));

  // The next save writes the padded entry out in full.
  ASSERT_EQ(store.AddToQuarantine(Plant("z.exe", RandomBytes(9, 11)), "Z", ""), AddResult::Added);
  // The old seven lines come back unchanged, then three bare line ends fill the second entry's
  // task, time and MD5: 7 + 3 = 10 lines for two entries, before the five of the new one.
  const std::string saved = ReadText(IndexFile());
  EXPECT_EQ(saved.substr(0, seven.size()), seven);
  EXPECT_EQ(saved.substr(seven.size(), 6), "\r\n\r\n\r\n");
  EXPECT_EQ(ParseQuarantineIndex(saved).size(), 3u);
}

TEST_F(QuarantineStoreTest, LoadingAMissingIndexEmptiesTheListAndFails) {
  QuarantineStore store = NewRun();
  ASSERT_EQ(store.AddToQuarantine(Plant("a.exe", RandomBytes(9, 12)), "A", ""), AddResult::Added);
  // A direct load reports a missing file, although an add in a new program folder accepts having
  // no index yet. The earlier entries must not stay in memory as if they had come from the file
  // asked for.
  EXPECT_FALSE(store.LoadQuarantineIndex(program_ + "missing.info"));
  EXPECT_TRUE(store.Entries().empty());
}

TEST_F(QuarantineStoreTest, AnIndexThatCannotBeReadIsNeverOverwritten) {
  const std::string source = Plant("a.exe", RandomBytes(9, 13));
  ASSERT_EQ(NewRun().AddToQuarantine(source, "A", ""), AddResult::Added);
  const std::string before = ReadText(IndexFile());
  // Share mode 0 makes other opens for reading or writing fail while the file plainly exists. The
  // store must tell this from an absent index, which an add may treat as empty.
  HANDLE locked = CreateFileA(IndexFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);

  QuarantineStore store = NewRun();
  // Each change is turned down as a whole. Taking the unreadable index for an empty one would save
  // a list without a.exe, and its copy would be left without an entry.
  EXPECT_EQ(store.AddToQuarantine(Plant("b.exe", RandomBytes(9, 14)), "B", ""), AddResult::IndexUnreadable);
  EXPECT_EQ(store.RestoreFromQuarantine(source, files_), RestoreResult::IndexUnreadable);
  EXPECT_FALSE(store.RemoveFromQuarantine(source));
  EXPECT_EQ(store.ClearQuarantine(), ClearResult::IndexUnreadable);
  CloseHandle(locked);

  EXPECT_EQ(ReadText(IndexFile()), before);
  EXPECT_EQ(NamesIn(QuarantineFolder()), std::vector<std::string>{"a.exe"});
}

TEST_F(QuarantineStoreTest, AnAddWhoseIndexCannotBeSavedLeavesNoCopyBehind) {
  const std::string first = Plant("first.exe", RandomBytes(9, 15));
  QuarantineStore store = NewRun();
  ASSERT_EQ(store.AddToQuarantine(first, "A", ""), AddResult::Added);
  const std::string before = ReadText(IndexFile());
  // The index is written through "Quarantine.info.tmp"; a folder of that name blocks it.
  std::filesystem::create_directories(IndexFile() + ".tmp");

  // The source is readable, so it is the save that fails. The add then has to leave neither an
  // entry in memory nor a copy in the folder, because a copy without an entry could not be
  // restored by its path.
  EXPECT_EQ(store.AddToQuarantine(Plant("second.exe", RandomBytes(9, 16)), "B", ""), AddResult::IndexNotSaved);
  EXPECT_EQ(store.Entries().size(), 1u);
  EXPECT_EQ(ReadText(IndexFile()), before) << "the old index stays whole";
  EXPECT_EQ(NamesIn(QuarantineFolder()), std::vector<std::string>{"first.exe"});
}

// ---- failed restores keep the copy ------------------------------------------------

// The check covers every byte written: a change anywhere in the copy, also in a
// transfer hashed while a later one is decoded, refuses the whole restore.
TEST_F(QuarantineStoreTest, TamperedCopyIsRefusedAndLeftAsItWas) {
  const std::size_t transfer = quarantine_io::kCopyTransferSize;
  const struct {
    const char* what;
    std::size_t size, changedAt;
  } cases[] = {
      {"a small file", 4100, 4000},
      {"the second of three transfers", 2 * transfer + 13, transfer + 5},
      {"the short last block", 2 * transfer + 13, 2 * transfer + 10},
  };
  // In the first case byte 4000 lies inside a file of 4100. In the second the changed byte is the
  // sixth of the middle transfer, and in the third it is among the last 13 bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes content = RandomBytes(c.size, 17);
    const std::string source = Plant("tampered.exe", content);
    QuarantineStore store = NewRun();
    ASSERT_EQ(store.AddToQuarantine(source, "Trojan.X", Md5Text(content)), AddResult::Added);
    const std::string stored = store.Entries()[0].StoredPath;
    Bytes copy = ReadBytes(stored);
    copy[c.changedAt] ^= 0x01;
    WriteBytes(stored, copy);
    ASSERT_TRUE(DeleteFileA(source.c_str()));
    const std::string index = ReadText(IndexFile());

    EXPECT_EQ(store.RestoreFromQuarantine(source, files_), RestoreResult::Md5Mismatch);
    EXPECT_EQ(ReadBytes(stored), copy);
    EXPECT_TRUE(store.IsInQuarantine(source));
    EXPECT_EQ(ReadText(IndexFile()), index);
    EXPECT_TRUE(NamesIn(files_).empty()) << "neither the file nor a temporary one is left";
    // The next case plants the same path again, and its add would be answered with
    // AlreadyInQuarantine if this entry stayed.
    ASSERT_EQ(store.ClearQuarantine(), ClearResult::Cleared);
  }
}

// The scan's MD5 may be older than the file: the entry records the bytes stored.
TEST_F(QuarantineStoreTest, TheEntryRecordsTheMd5OfTheBytesStored) {
  const Bytes content = RandomBytes(100, 31);
  const std::string source = Plant("changed.exe", content);
  QuarantineStore store = NewRun();
  // Well formed, but not the MD5 of this file. If it were recorded as given, the restore below
  // would end in Md5Mismatch.
  ASSERT_EQ(store.AddToQuarantine(source, "X", "0123456789abcdef0123456789abcdef"), AddResult::Added);
  EXPECT_EQ(store.Entries()[0].Md5, Md5Text(content));
  ASSERT_TRUE(DeleteFileA(source.c_str()));
  EXPECT_EQ(store.RestoreFromQuarantine(source, files_), RestoreResult::Restored);
}

TEST_F(QuarantineStoreTest, OnlyAWellFormedMd5TextIsChecked) {
  const Bytes content = RandomBytes(100, 32);
  struct Case {
    const char* name;
    std::string md5;
    RestoreResult expected;
  };
  const Case cases[] = {
      {"none recorded", "", RestoreResult::Restored},
      {"not an MD5 text", "n/a", RestoreResult::Restored},
      {"upper case", Upper(Md5Text(content)), RestoreResult::Restored},
      {"another file's", Md5Text(RandomBytes(100, 33)), RestoreResult::Md5Mismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = Plant("checked.exe", content);
    QuarantineStore store = NewRun();
    ASSERT_EQ(store.AddToQuarantine(source, "X", ""), AddResult::Added);
    // An add would not record these texts as they stand, so the one under test is put into the
    // index by hand: take the entries, change the field, write the file back.
    QuarantineEntries entries = store.Entries();
    entries[0].Md5 = c.md5;
    const std::string text = FormatQuarantineIndex(entries);
    WriteBytes(IndexFile(), Bytes(text.begin(), text.end()));
    ASSERT_TRUE(DeleteFileA(source.c_str()));

    QuarantineStore later = NewRun();
    EXPECT_EQ(later.RestoreFromQuarantine(source, files_), c.expected);
    EXPECT_EQ(later.ClearQuarantine(), ClearResult::Cleared);
    // Not asserted, because the mismatch case restores nothing and leaves no file to delete.
    DeleteFileA(source.c_str());
  }
}

TEST_F(QuarantineStoreTest, ACopyReadUnderAnotherPasswordIsRefused) {
  const Bytes content = RandomBytes(64, 18);
  const std::string source = Plant("password.exe", content);
  ASSERT_EQ(NewRun().AddToQuarantine(source, "X", Md5Text(content)), AddResult::Added);
  const Bytes copy = ReadBytes(QuarantineFolder() + "\\password.exe");
  ASSERT_TRUE(DeleteFileA(source.c_str()));

  QuarantineStore other = NewRun("12345678");
  // Decoding under the wrong password runs through without an error of its own. The MD5 in the
  // entry is what shows that the result is not the file.
  EXPECT_EQ(other.RestoreFromQuarantine(source, files_), RestoreResult::Md5Mismatch);
  EXPECT_EQ(ReadBytes(QuarantineFolder() + "\\password.exe"), copy);
  EXPECT_FALSE(Exists(source));
}

TEST_F(QuarantineStoreTest, ARestoreThatCannotWriteKeepsTheStoredCopy) {
  const Bytes content = RandomBytes(3000, 19);
  const std::string source = Plant("target\\locked.exe", content);
  QuarantineStore store = NewRun();
  ASSERT_EQ(store.AddToQuarantine(source, "X", Md5Text(content)), AddResult::Added);
  const std::string stored = store.Entries()[0].StoredPath;
  const Bytes copy = ReadBytes(stored);
  const Bytes inTheWay = RandomBytes(5, 20);
  // These 5 bytes are a file that has come to the target since the add. They must outlast both
  // failed restores, so a restore may not cut or delete the target before it is able to replace
  // it.
  WriteBytes(source, inTheWay);

  {
    SCOPED_TRACE("a program holds the file at the target");
    OpenWithoutDeleteSharing holder(source);
    ASSERT_TRUE(holder.Held());
    EXPECT_EQ(store.RestoreFromQuarantine(source, files_ + "target\\"), RestoreResult::CannotWriteTarget);
  }
  {
    SCOPED_TRACE("the destination folder would lie below a file");
    EXPECT_EQ(store.RestoreFromQuarantine(source, source + "\\below\\"), RestoreResult::CannotWriteTarget);
  }
  EXPECT_EQ(ReadBytes(stored), copy);
  EXPECT_TRUE(store.IsInQuarantine(source));
  EXPECT_EQ(ReadBytes(source), inTheWay);
  EXPECT_EQ(NamesIn(files_ + "target"), std::vector<std::string>{"locked.exe"}) << "no temporary file stays behind";

  // Once the way is clear the same copy restores.
  EXPECT_EQ(store.RestoreFromQuarantine(source, files_ + "target\\"), RestoreResult::Restored);
  EXPECT_EQ(ReadBytes(source), content);
}

TEST_F(QuarantineStoreTest, RestoreWithoutACopyChangesNothing) {
  const std::string source = Plant("nocopy.exe", RandomBytes(20, 21));
  QuarantineStore store = NewRun();
  // No index file exists yet, and the answer is that there is no entry, not that the index is
  // unreadable.
  EXPECT_EQ(store.RestoreFromQuarantine(source, files_), RestoreResult::NotInQuarantine);
  ASSERT_EQ(store.AddToQuarantine(source, "X", ""), AddResult::Added);
  ASSERT_TRUE(DeleteFileA(store.Entries()[0].StoredPath.c_str()));
  const std::string index = ReadText(IndexFile());

  // The entry is kept although it cannot be used now: a restore drops an entry when the file is
  // back, not when it fails.
  EXPECT_EQ(store.RestoreFromQuarantine(source, files_), RestoreResult::StoredCopyMissing);
  EXPECT_EQ(ReadText(IndexFile()), index);
  EXPECT_TRUE(store.IsInQuarantine(source));
}

TEST_F(QuarantineStoreTest, AStoredCopyThatStaysLockedIsReportedAndStaysIndexed) {
  const Bytes content = RandomBytes(100, 22);
  const std::string source = Plant("held.exe", content);
  QuarantineStore store = NewRun();
  ASSERT_EQ(store.AddToQuarantine(source, "X", Md5Text(content)), AddResult::Added);
  const std::string stored = store.Entries()[0].StoredPath;
  ASSERT_TRUE(DeleteFileA(source.c_str()));

  // The handle lets others read, so decoding works and the failure comes at the deletion of the
  // copy, with the file back in place.
  OpenWithoutDeleteSharing holder(stored);
  ASSERT_TRUE(holder.Held());
  EXPECT_EQ(store.RestoreFromQuarantine(source, files_), RestoreResult::RestoredCopyKept);
  EXPECT_TRUE(FileWasRestored(RestoreResult::RestoredCopyKept));
  EXPECT_EQ(ReadBytes(source), content);
  EXPECT_TRUE(Exists(stored));
  // Dropping the entry here would leave a coded copy that the index does not show. Kept, it can be
  // removed by the same path once the copy is free.
  EXPECT_TRUE(ParseQuarantineIndex(ReadText(IndexFile())).size() == 1);

  holder.Close();
  EXPECT_TRUE(store.RemoveFromQuarantine(source));
  EXPECT_FALSE(Exists(stored));
}

// ---- remove and clear -------------------------------------------------------------

TEST_F(QuarantineStoreTest, RemoveDeletesTheCopyAndTheEntry) {
  const std::string kept = Plant("kept.exe", RandomBytes(20, 23));
  const std::string removed = Plant("removed.exe", RandomBytes(20, 24));
  const std::string gone = Plant("gone.exe", RandomBytes(20, 25));
  QuarantineStore store = NewRun();
  for (const auto& path : {kept, removed, gone}) ASSERT_EQ(store.AddToQuarantine(path, "X", ""), AddResult::Added);
  ASSERT_TRUE(DeleteFileA((QuarantineFolder() + "\\gone.exe").c_str()));

  EXPECT_TRUE(store.RemoveFromQuarantine(removed));
  EXPECT_TRUE(store.RemoveFromQuarantine(gone)) << "a copy already gone still removes the entry";
  EXPECT_FALSE(store.RemoveFromQuarantine(removed)) << "no entry left";
  ASSERT_EQ(store.Entries().size(), 1u);
  EXPECT_EQ(store.Entries()[0].OriginalPath, kept);
  EXPECT_EQ(NamesIn(QuarantineFolder()), std::vector<std::string>{"kept.exe"});
  // Saving is allowed here because this store has read the index during its own changes; a store
  // that has loaded nothing is refused.
  EXPECT_TRUE(store.SaveQuarantineIndex(IndexFile()));
  EXPECT_EQ(ParseQuarantineIndex(ReadText(IndexFile())), store.Entries());
}

TEST_F(QuarantineStoreTest, ClearDeletesEveryCopyOfEveryRunAndTheIndex) {
  ASSERT_EQ(NewRun().AddToQuarantine(Plant("old.exe", RandomBytes(20, 26)), "X", ""), AddResult::Added);
  QuarantineStore store = NewRun();
  ASSERT_EQ(store.AddToQuarantine(Plant("new.exe", RandomBytes(20, 27)), "Y", ""), AddResult::Added);

  EXPECT_EQ(store.ClearQuarantine(), ClearResult::Cleared);
  EXPECT_TRUE(store.Entries().empty());
  // Clearing deletes the index file, while restoring the last entry leaves an empty one.
  EXPECT_FALSE(Exists(IndexFile()));
  EXPECT_TRUE(Exists(QuarantineFolder())) << "the folder stays";
  EXPECT_TRUE(NamesIn(QuarantineFolder()).empty());
}

// An index anyone edited may name files anywhere; only the quarantine's own are touched.
TEST_F(QuarantineStoreTest, StoredPathsOutsideTheQuarantineFolderAreNeverTouched) {
  const std::string victim = Plant("victim.dll", RandomBytes(30, 28));
  std::filesystem::create_directories(QuarantineFolder());
  // The first stored path lies elsewhere outright. The other two begin with the quarantine folder
  // and then climb out, with backslashes and with slashes:
  // program\Quarantine\..\..\files\victim.dll is files\victim.dll. Comparing just the beginning of
  // the path would let them through.
  const std::string text = "C:\\x\\a.exe\r\n" + victim + "\r\nX\r\nt\r\n\r\n" +
                           "C:\\x\\b.exe\r\n" + QuarantineFolder() + "\\..\\..\\files\\victim.dll\r\nX\r\nt\r\n\r\n" +
                           "C:\\x\\c.exe\r\n" + QuarantineFolder() + "\\../../files/victim.dll\r\nX\r\nt\r\n\r\n";
  WriteBytes(IndexFile(), Bytes(text.begin(), text.end()));

  QuarantineStore store = NewRun();
  EXPECT_EQ(store.RestoreFromQuarantine("C:\\x\\a.exe", files_ + "out\\"), RestoreResult::StoredCopyMissing);
  EXPECT_EQ(store.RestoreFromQuarantine("C:\\x\\c.exe", files_ + "out\\"), RestoreResult::StoredCopyMissing);
  // The entry may go, since no copy inside the quarantine belongs to it; the file it names stays.
  EXPECT_TRUE(store.RemoveFromQuarantine("C:\\x\\a.exe"));
  // The entries of b.exe and c.exe are still listed here, so clearing meets both climbing paths.
  EXPECT_EQ(store.ClearQuarantine(), ClearResult::Cleared);
  EXPECT_TRUE(Exists(victim));
}

// The program is portable: its folder moves, or its drive gets another letter.
// The index then records copies under the old folder; each is found in the
// quarantine folder of today under its recorded name.
TEST_F(QuarantineStoreTest, AMovedProgramFolderStillFindsItsCopies) {
  const Bytes restoredBytes = RandomBytes(5000, 40);
  const std::string restored = Plant("r\\restored.exe", restoredBytes);
  const std::string removed = Plant("r\\removed.exe", RandomBytes(70, 41));
  const std::string held = Plant("r\\held.exe", RandomBytes(80, 42));
  const std::string cleared = Plant("r\\cleared.exe", RandomBytes(90, 43));
  {
    QuarantineStore before = NewRun();
    for (const auto& path : {restored, removed, held, cleared})
      ASSERT_EQ(before.AddToQuarantine(path, "X", "md5"), AddResult::Added);
  }
  const std::string moved = dir_.Folder() + "moved\\";
  ASSERT_TRUE(MoveFileA(program_.c_str(), moved.c_str()));
  const std::string movedQuarantine = moved + "Quarantine\\";
  ASSERT_TRUE(DeleteFileA(restored.c_str()));

  // Not NewRun(), which would open the old place. The index still says
  // program\Quarantine\restored.exe; the store has to take the name from it and look for
  // moved\Quarantine\restored.exe.
  QuarantineStore store(moved, kDefaultQuarantinePassword);
  EXPECT_EQ(store.RestoreFromQuarantine(restored, files_ + "r\\"), RestoreResult::Restored);
  EXPECT_EQ(ReadBytes(restored), restoredBytes);
  EXPECT_TRUE(store.RemoveFromQuarantine(removed));
  {
    // A store that looked under the old folder would find no copy and drop the entry as one whose
    // copy is already gone. The lock shows that it finds the real one, because the removal fails.
    OpenWithoutDeleteSharing holder(movedQuarantine + "held.exe");
    ASSERT_TRUE(holder.Held());
    EXPECT_FALSE(store.RemoveFromQuarantine(held)) << "a copy that cannot be deleted is no removed task";
  }
  EXPECT_EQ(NamesIn(movedQuarantine), (std::vector<std::string>{"cleared.exe", "held.exe"}));
  EXPECT_TRUE(store.IsInQuarantine(held)) << "its entry stays, so the copy is not lost to the index";

  EXPECT_EQ(store.ClearQuarantine(), ClearResult::Cleared);
  EXPECT_TRUE(NamesIn(movedQuarantine).empty());
  EXPECT_FALSE(Exists(moved + "Quarantine.info"));
}

// A recorded name is only ever looked up inside the quarantine folder.
TEST_F(QuarantineStoreTest, RecordedNamesThatLeaveTheQuarantineFolderAreRefused) {
  std::filesystem::create_directories(QuarantineFolder());
  const std::string victim = Plant("victim.dll", RandomBytes(30, 44));
  // Among these are the folder itself, its parent, no name at all and a drive-relative name. From
  // the quarantine folder, sub/../../../files/victim.dll goes into sub, back out, up to program\,
  // up again and then into files\, where the victim lies.
  const char* names[] = {"..", ".", "", "..\\files\\victim.dll\\..", "sub/../../../files/victim.dll", "C:victim.dll"};
  std::string text;
  // The letter a after the name gives an entry an original path of its own to ask for: the name ..
  // yields C:\x\..a, stored as D:\old\Quarantine\.. in the index.
  for (const char* name : names) text += "C:\\x\\" + std::string(name) + "a\r\n" + "D:\\old\\Quarantine\\" + name + "\r\nX\r\nt\r\n\r\n";
  WriteBytes(IndexFile(), Bytes(text.begin(), text.end()));

  QuarantineStore store = NewRun();
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(store.RestoreFromQuarantine("C:\\x\\" + std::string(name) + "a", files_ + "out\\"),
              RestoreResult::StoredCopyMissing);
  }
  EXPECT_EQ(store.ClearQuarantine(), ClearResult::Cleared);
  EXPECT_TRUE(Exists(victim));
  // A name such as .. leads to a folder, so the folder is checked as well as the file.
  EXPECT_TRUE(Exists(files_));
}

// Nobody loaded it: saving would put an empty index over the real one.
TEST_F(QuarantineStoreTest, AnIndexThatWasNotLoadedIsNeverSaved) {
  const std::string source = Plant("a.exe", RandomBytes(9, 45));
  ASSERT_EQ(NewRun().AddToQuarantine(source, "A", ""), AddResult::Added);
  const std::string before = ReadText(IndexFile());

  QuarantineStore store = NewRun();
  // An index exists on disk, yet this object holds an empty list that was not read from it, so the
  // save has to refuse.
  EXPECT_FALSE(store.SaveQuarantineIndex(IndexFile())) << "never loaded";
  HANDLE locked = CreateFileA(IndexFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(store.LoadQuarantineIndex(IndexFile()));
  // Unlocked before the second save, so that its refusal comes from the failed load and not from
  // the lock.
  CloseHandle(locked);
  EXPECT_FALSE(store.SaveQuarantineIndex(IndexFile())) << "its load failed";
  EXPECT_EQ(ReadText(IndexFile()), before);
}

// Two runs on one quarantine, as the window and nvscan: each change starts from
// the index as the file holds it now.
TEST_F(QuarantineStoreTest, EachChangeStartsFromTheIndexFile) {
  const std::string first = Plant("first.exe", RandomBytes(20, 46));
  const std::string second = Plant("second.exe", RandomBytes(20, 47));
  const std::string third = Plant("third.exe", RandomBytes(20, 48));
  QuarantineStore window = NewRun();
  QuarantineStore console = NewRun();
  ASSERT_EQ(window.AddToQuarantine(first, "A", ""), AddResult::Added);
  ASSERT_EQ(console.AddToQuarantine(second, "B", ""), AddResult::Added);
  // The window last saw an index with just first.exe in it. Saving that list plus third.exe would
  // drop second.exe, which the console added in between, so the index has to be read again before
  // the change.
  ASSERT_EQ(window.AddToQuarantine(third, "C", ""), AddResult::Added);
  EXPECT_EQ(console.AddToQuarantine(third, "C", ""), AddResult::AlreadyInQuarantine);
  ASSERT_TRUE(DeleteFileA(first.c_str()));
  EXPECT_EQ(console.RestoreFromQuarantine(first, files_), RestoreResult::Restored);
  EXPECT_TRUE(window.RemoveFromQuarantine(third));

  const auto saved = ParseQuarantineIndex(ReadText(IndexFile()));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].OriginalPath, second);
  EXPECT_EQ(NamesIn(QuarantineFolder()), std::vector<std::string>{"second.exe"});
}

// The same with two processes letting go at one moment, each adding its own files.
TEST_F(QuarantineStoreTest, TwoProgramsAddingAtOnceKeepEveryEntry) {
  constexpr int kFilesEach = 30;
  char self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
  const std::string filler = FolderOf(self) + "nvquarantine_fill.exe";
  ASSERT_TRUE(Exists(filler));
  // The process number keeps two test runs on one machine from setting off each other's helpers.
  const std::string eventName = "nvtest_quarantine_go_" + std::to_string(GetCurrentProcessId());
  // Manual reset: one SetEvent lets both processes go, where an auto-reset event would release a
  // single one. It also stays set, so a helper that reaches its wait late still starts.
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
  ASSERT_NE(go, nullptr);

  std::vector<std::pair<std::string, Bytes>> planted;
  std::vector<PROCESS_INFORMATION> children;
  for (int side = 0; side < 2; ++side) {
    // Without its trailing backslash, which would escape the closing quote.
    const std::string folder = program_.substr(0, program_.size() - 1);
    std::string command = "\"" + filler + "\" --after " + eventName + " \"" + folder + "\" Side" + std::to_string(side);
    for (int i = 0; i < kFilesEach; ++i) {
      // Seeds are 0 to 29 on one side and 100 to 129 on the other, so the two sides do not share
      // their contents. The names f0.bin to f29.bin occur on both, which makes the processes
      // compete for the same names in the quarantine folder.
      const Bytes bytes = RandomBytes(2000 + 7 * i, 100 * side + i);
      const std::string path = Plant("side" + std::to_string(side) + "\\f" + std::to_string(i) + ".bin", bytes);
      planted.emplace_back(path, bytes);
      command += " \"" + path + "\"";
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    children.push_back(child);
  }
  Sleep(500);  // both waiting for the signal
  SetEvent(go);
  for (const auto& child : children) {
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 120000), WAIT_OBJECT_0);
    // Preset to a failure, so that a call that does not fill it in is not taken for success.
    DWORD code = 99;
    GetExitCodeProcess(child.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  CloseHandle(go);

  QuarantineStore store = NewRun();
  ASSERT_TRUE(store.LoadQuarantineIndex(IndexFile()));
  // 2 * 30 = 60 entries and as many copies. Fewer entries would mean that one process saved over
  // the other's index, fewer copies that both took the same name.
  EXPECT_EQ(store.Entries().size(), planted.size());
  EXPECT_EQ(NamesIn(QuarantineFolder()).size(), planted.size());
  for (const auto& [path, bytes] : planted) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    // Counts alone would miss two entries that point to each other's copy; the bytes tell f0.bin
    // of one side from f0.bin of the other.
    EXPECT_EQ(store.RestoreFromQuarantine(path, FolderOf(path)), RestoreResult::Restored);
    EXPECT_EQ(ReadBytes(path), bytes);
  }
}

// The folder holds nothing but the quarantine's files: Clear takes copies that
// no entry names as well.
TEST_F(QuarantineStoreTest, ClearDeletesEveryFileInTheQuarantineFolder) {
  ASSERT_EQ(NewRun().AddToQuarantine(Plant("indexed.exe", RandomBytes(20, 49)), "X", ""), AddResult::Added);
  WriteBytes(QuarantineFolder() + "\\orphan.exe", RandomBytes(20, 50));
  WriteBytes(QuarantineFolder() + "\\readonly.exe.1", RandomBytes(20, 51));
  // DeleteFileA refuses a read-only file, so clearing has to deal with the attribute before this
  // copy can go.
  ASSERT_TRUE(SetFileAttributesA((QuarantineFolder() + "\\readonly.exe.1").c_str(), FILE_ATTRIBUTE_READONLY));

  QuarantineStore store = NewRun();
  EXPECT_EQ(store.ClearQuarantine(), ClearResult::Cleared);
  EXPECT_TRUE(NamesIn(QuarantineFolder()).empty());
  EXPECT_FALSE(Exists(IndexFile()));
}

TEST_F(QuarantineStoreTest, AFileThatCannotBeReadIsNotAdded) {
  QuarantineStore store = NewRun();
  EXPECT_EQ(store.AddToQuarantine(files_ + "missing.exe", "X", ""), AddResult::CannotCopy);
  const std::string locked = Plant("locked.exe", RandomBytes(20, 29));
  // Share mode 0 keeps the store from opening the source, as a program with exclusive use of its
  // file would.
  HANDLE exclusive = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  EXPECT_EQ(store.AddToQuarantine(locked, "X", ""), AddResult::CannotCopy);
  CloseHandle(exclusive);

  EXPECT_TRUE(store.Entries().empty());
  EXPECT_TRUE(NamesIn(QuarantineFolder()).empty()) << "no partial copy stays";
}

}  // namespace
}  // namespace norvane
