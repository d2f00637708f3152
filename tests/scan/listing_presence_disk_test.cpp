// The listing-backed presence test gives the answers of the exact one on the
// real disk, for the kinds of text path normalisation produces.
#include "scan/listing_presence.h"

#include <gtest/gtest.h>

#include "dated_files.h"
#include "planted_machine.h"
#include "scan/file_listing.h"
#include "scan/file_tests.h"
#include "scan/path_normalisation.h"
#include "scan/process_snapshot.h"
#include "locations/system_folders.h"

namespace norvane {
namespace {

TEST(ListingPresenceOnDisk, SameAnswersAsTheExactTest) {
  PlantedMachine machine("nvfs-listing-presence");
  const std::string root = machine.Root();
  machine.Plant("Tool.exe");
  machine.Plant("tool.exe.bak");
  machine.Plant("t.exe");
  machine.Plant("te", "");
  SetLastWriteYear(machine.Plant("told.exe", "tiny"), 1975);
  SetLastWriteYear(machine.Plant("toldbig.exe", "eleven byte"), 1975);
  machine.MakeFolder("tooldir");

  std::vector<std::string> texts = {
      root + "TOOL.EXE -x [abc] [12]", root + "tool.exe.bak.old", root + "told.exe --q", root + "toldbig.exe x",
      root + "tooldir\\x.exe", root + "t.exe. . ", root + "missing\\tool.exe arg", SystemFolder() + "\\svchost.exe -k",
  };
  SystemFilePresence exact;
  SystemFolderLister lister;
  ListingFilePresence listed(lister, exact);
  int present = 0;
  for (const std::string& text : texts) {
    for (std::size_t n = text.size(); n >= 3; --n) {
      const std::string path = text.substr(0, n);
      const bool answer = FilePresent(path);
      present += answer;
      EXPECT_EQ(listed.IsPresent(path), answer) << path;
    }
  }
  EXPECT_GE(present, 8) << "the table holds present files";
}

TEST(ListingPresenceOnDisk, NormalisationOfProcessLinesIsUnchanged) {
  ProcessList processes;
  ASSERT_TRUE(AppendProcessSnapshot(processes));
  const SystemFolders folders = QuerySystemFolders();
  SystemFilePresence exact;
  SystemFolderLister lister;
  ListingFilePresence listed(lister, exact);
  for (const ProcessEntry& process : processes) {
    const std::string line = "Proc " + process.path + " [d41d8cd98f00b204e9800998ecf8427e] [4096]";
    EXPECT_EQ(NormalisePath(line, folders, listed), NormalisePath(line, folders, exact)) << line;
  }
}

}  // namespace
}  // namespace norvane
