// The name-pattern expansions that look at the disk and the file inventory,
// against planted files under Wine.
#include "scan/name_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planted_machine.h"
#include "scan/file_inventory.h"
#include "scan/file_tests.h"
#include "scan/live_scan_machine.h"
#include "base/path_text.h"

namespace norvane {
namespace {

// The expansions' view of this machine: the live scan machine and an inventory
// whose "Proc " lines name planted files.
class LiveEnvironment : public PatternEnvironment {
 public:
  LiveEnvironment(LiveScanMachine& machine, const FileInventory& inventory) : machine_(machine), inventory_(inventory) {}
  bool FileExists(const std::string& path) override { return machine_.FilePresent(path); }
  std::string WildcardListing(const std::string& pattern) override { return machine_.WildcardListing(pattern); }
  std::size_t InventorySize() override { return inventory_.Size(); }
  const std::string& InventoryLine(std::size_t index) override { return inventory_[index]; }
  std::string ResolveInventoryLine(std::size_t index) override { return machine_.NormalisePath(inventory_[index]); }

 private:
  LiveScanMachine& machine_;
  const FileInventory& inventory_;
};

class NamePatternsOnDisk : public ::testing::Test {
 protected:
  NamePatternsOnDisk() : machine_(overrides_) { machine_.BeginScan(); }

  // A program of the inventory: a planted file and its "Proc " line.
  std::string Program(const std::string& relative) {
    const std::string path = planted_.Plant(relative, std::string(100, 'p'));
    inventory_.Add(FileInventory::Line(kInventoryProcessKind, path, FileMd5Text(path), FileSize(path)));
    return path;
  }
  std::vector<std::string> Expand(const std::string& relative) {
    LiveEnvironment environment(machine_, inventory_);
    return SplitPathList(ExpandNamePattern(planted_.Root() + relative, environment));
  }
  std::string Lower(const std::string& relative) { return ToLowerAscii(planted_.Root() + relative); }

  PlantedMachine planted_{"nvpat"};
  FolderOverrides overrides_;
  LiveScanMachine machine_;
  FileInventory inventory_;
};

TEST_F(NamePatternsOnDisk, WildcardFindsInventoryProgramsInTheSameFolderOnly) {
  Program("a\\svchelp.exe");
  Program("b\\svcother.exe");  // the stem matches, the folder does not
  Program("a\\notsvc.exe");    // holding the stem anywhere in the path is enough
  Program("a\\other.exe");
  EXPECT_EQ(Expand("a\\svc<>.exe"), (std::vector<std::string>{Lower("a\\notsvc.exe"), Lower("a\\svchelp.exe")}));
  EXPECT_TRUE(Expand("c\\svc<>.exe").empty());
}

TEST_F(NamePatternsOnDisk, StemAndCharactersListsTheFolder) {
  planted_.Plant("svc20481.exe");
  planted_.Plant("svc.exe");
  planted_.Plant("svcq.exe");
  planted_.Plant("svc77.dll");
  std::vector<std::string> found = Expand("svc&0123456789!.exe");
  std::sort(found.begin(), found.end());
  // Named in the record's folder, stem as written, the rest lower-cased.
  EXPECT_EQ(found, (std::vector<std::string>{planted_.Root() + "svc.exe", planted_.Root() + "svc20481.exe"}));
}

TEST_F(NamePatternsOnDisk, StemAndCharactersWithoutStemSearchesTheInventory) {
  Program("far\\20481.exe");
  Program("far\\q1.exe");  // q is none of the set's characters
  // Named in the record's folder, wherever the program lies.
  EXPECT_EQ(Expand("here\\&0123456789!.exe"), (std::vector<std::string>{planted_.Root() + "here\\20481.exe"}));
}

TEST_F(NamePatternsOnDisk, StemInAMissingFolderFindsNothing) {
  Program("far\\svc1.exe");
  EXPECT_TRUE(Expand("missing\\svc&0123456789!.exe").empty());
}

TEST_F(NamePatternsOnDisk, OrderedFragmentsNeedTheirOrderAndTheFolder) {
  Program("run\\nvqhelp.exe");
  Program("run\\lpnvq.exe");       // both fragments, reverse order
  Program("other\\nvqhelp2.exe");  // right name, other folder
  EXPECT_EQ(Expand("run\\nvq?lp?.exe"), (std::vector<std::string>{Lower("run\\nvqhelp.exe")}));
}

TEST_F(NamePatternsOnDisk, AppendedLetterIsReportedWithItsTwinInAnyFolder) {
  const std::string copy = Program("twin\\nvqsvchosta.exe");
  planted_.Plant("twin\\nvqsvchost.exe");
  Program("twin\\nvqlonelya.exe");  // no twin beside it
  EXPECT_EQ(Expand("elsewhere\\randomA"),
            (std::vector<std::string>{ToLowerAscii(copy), Lower("twin\\nvqsvchost.exe")}));
  // In the record's own folder the copy is named once more.
  EXPECT_EQ(Expand("twin\\randomA"), (std::vector<std::string>{ToLowerAscii(copy), ToLowerAscii(copy),
                                                                Lower("twin\\nvqsvchost.exe")}));
}

}  // namespace
}  // namespace norvane
