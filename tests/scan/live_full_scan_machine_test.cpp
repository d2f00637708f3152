// The full scan over the real file system under Wine: directory entries give
// the sizes the size by search gives (past 2 and 4 GiB too), a folder reached
// again through a host link is not walked twice, a link loop ends, a path too
// long to reach is counted, and a file that cannot be read is logged.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "host_links.h"
#include "planted_machine.h"
#include "scan/file_tests.h"
#include "scan/full_scan.h"
#include "scan/live_full_scan_machine.h"
#include "scan/md5_text.h"

namespace norvane {
namespace {

class LogSink : public FullScanSink {
 public:
  void LogLine(const std::string& line) override { log.push_back(line); }
  void StatusText(const std::string&) override {}
  void EndOfFullScan(const FullScanSummary&) override {}
  std::vector<std::string> log;
};

// A file of that length whose data is never written: the host keeps it sparse.
bool MakeSizedFile(const std::string& path, std::uint64_t size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return ok;
}

class LiveFullScanMachineTest : public ::testing::Test {
 protected:
  LiveFullScanMachineTest() : planted_("nvfs") {}
  // Links go before the planted tree is removed, which would follow them.
  // So does a tree too deep for the ANSI calls that remove it.
  void TearDown() override {
    for (const std::string& link : links_) RemoveHostSymlink(link);
    if (!deepTree_.empty()) {
      RunHostProgram("/bin/rm", "-rf " + HostPathOf(deepTree_),
                     [&] { return GetFileAttributesA(deepTree_.c_str()) == INVALID_FILE_ATTRIBUTES; });
    }
  }
  bool Link(const std::string& link, const std::string& target) {
    links_.push_back(link);
    return MakeHostSymlink(link, target);
  }

  PlantedMachine planted_;
  std::vector<std::string> links_;
  std::string deepTree_;
  LiveFullScanMachine machine_;
};

TEST_F(LiveFullScanMachineTest, EntriesCarryTheSizeTheSearchGives) {
  const std::string folder = planted_.MakeFolder("sizes") + "\\";
  WriteWholeFile(folder + "empty.txt", "");
  WriteWholeFile(folder + "small.bin", std::string(1234, 'a'));
  WriteWholeFile(folder + "hidden.dat", "seven!!");
  SetFileAttributesA((folder + "hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  ASSERT_TRUE(MakeSizedFile(folder + "three-gib.bin", 3ull << 30));
  ASSERT_TRUE(MakeSizedFile(folder + "four-gib-and-5.bin", (4ull << 30) + 5));
  CreateDirectoryA((folder + "sub").c_str(), nullptr);

  std::vector<FullScanEntry> entries;
  ASSERT_TRUE(machine_.ListFolder(folder, entries));

  std::map<std::string, FullScanEntry> byName;
  for (const FullScanEntry& entry : entries) byName[entry.name] = entry;
  ASSERT_EQ(byName.size(), 8u);  // with "." and ".."
  EXPECT_TRUE(byName["sub"].isFolder);
  EXPECT_TRUE(byName["."].isFolder);
  const std::map<std::string, std::int32_t> sizes = {
      {"empty.txt", 0}, {"small.bin", 1234}, {"hidden.dat", 7},
      {"three-gib.bin", static_cast<std::int32_t>(3u << 30)}, {"four-gib-and-5.bin", 5}};
  for (const auto& [name, size] : sizes) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(byName[name].isFolder);
    EXPECT_EQ(byName[name].size, size);
    EXPECT_EQ(byName[name].size, machine_.SizeBySearch(folder + name));
  }
  EXPECT_FALSE(machine_.ListFolder(folder + "missing\\", entries));
}

TEST_F(LiveFullScanMachineTest, WalksEachFolderOnceThroughHostLinksAndLoops) {
  const std::string root = planted_.Root();
  const std::string content(100, 'v');
  const std::string alertPath = planted_.Plant("alert\\evil.exe", content);
  planted_.Plant("data\\payload.bin", content);
  planted_.Plant("data\\other.bin", std::string(100, 'w'));  // same size, another MD5
  ASSERT_TRUE(Link(root + "mirror", root + "data"));
  ASSERT_TRUE(Link(root + "data\\loop", root));
  // Paths too long for the walk, made on the host: the ANSI calls cannot.
  deepTree_ = root + std::string(120, 'x');
  const std::string longFolder = deepTree_ + "\\" + std::string(120, 'y');
  ASSERT_TRUE(RunHostProgram("/bin/mkdir", "-p " + HostPathOf(root) + "/" + std::string(120, 'x') + "/" +
                                               std::string(120, 'y'),
                             [&] {
                               const std::string longPath = "\\\\?\\" + longFolder;
                               const std::wstring wide(longPath.begin(), longPath.end());
                               return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
                             }));
  // A file of the alert's size that another program holds without sharing.
  planted_.Plant("locked.bin", content);
  HANDLE locked = CreateFileA((root + "locked.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);

  // Whether Wine reports the host link as a reparse point: either way the
  // link is walked at most once.
  std::vector<FullScanEntry> entries;
  machine_.ListFolder(root, entries);
  for (const FullScanEntry& entry : entries) {
    if (entry.name == "mirror") RecordProperty("host_link_flagged_as_reparse_point", entry.isLink ? "yes" : "no");
  }
  EXPECT_EQ(machine_.IdentityOf(root + "mirror\\").has_value(), true);
  EXPECT_TRUE(machine_.IdentityOf(root + "mirror\\") == machine_.IdentityOf(root + "data\\"));
  EXPECT_FALSE(machine_.IdentityOf(root + "alert\\") == machine_.IdentityOf(root + "data\\"));

  MessageTexts texts;
  texts.AssignDefaults();
  ScanState state;
  TFileList alert;
  alert.Path = alertPath;
  alert.VirusName = "Trojan.Evil";
  alert.Md5 = FileMd5Text(alertPath);
  state.alerts.Record(alert);
  LogSink sink;
  FullScanOptions options;
  options.driveRoots = {root};
  const FullScanSummary summary = FullScan(state, texts, machine_, sink).Run(options);
  CloseHandle(locked);

  // evil.exe, payload.bin, other.bin and locked.bin, each once.
  EXPECT_EQ(summary.filesSeen, 4);
  EXPECT_EQ(summary.longPathsSkipped, 1);
  ASSERT_EQ(state.alerts.Size(), 2u);
  const std::string copy = state.alerts.Items()[1].Path;
  EXPECT_TRUE(copy == root + "data\\payload.bin" || copy == root + "mirror\\payload.bin") << copy;
  bool cannotOpen = false;
  for (const std::string& line : sink.log) {
    if (line.find(": Cannot open file (" + root + "locked.bin) ") != std::string::npos) cannotOpen = true;
  }
  EXPECT_TRUE(cannotOpen);
}

TEST_F(LiveFullScanMachineTest, AnUnreadableFileIsAnErrorNotTheEmptyDigest) {
  const std::string path = planted_.Plant("held.bin", "some bytes");
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(machine_.FileMd5Text(path).has_value());
  EXPECT_EQ(FileMd5Text(path), kEmptyMd5Text);  // the quick scan's answer is unchanged
  CloseHandle(held);
  EXPECT_EQ(machine_.FileMd5Text(path), Md5TextOf("some bytes", 10));
  EXPECT_EQ(machine_.FileMd5Text(planted_.Plant("empty.bin", "")), kEmptyMd5Text);
}

}  // namespace
}  // namespace norvane
