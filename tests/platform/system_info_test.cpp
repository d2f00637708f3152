/*
 * Exercises the system name, the version strings of executable files and the shell's local data
 * folder against the running system. SetFileName loads the strings of one file, and Keys, Values
 * and ValueOf then answer from that file until the next call. These tests need the helper programs
 * to lie in the program folder. The folder tests change the registry value that LocalAppDataFolder
 * reads, so their fixture saves it before each test and restores it afterwards.
 */
#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/program_folder.h"
#include "platform/registry.h"

namespace norvane {
namespace {

TEST(SystemName, WineReportsWindows7OnX64) {
  // Wine 8 presents itself as Windows 7 (6.1, workstation) on a 64-bit machine.
  EXPECT_EQ(SystemName(), "Microsoft Windows 7 x64 Edition");
}

// The helper programs are built beside the test programs.
std::string Helper(const std::string& name) { return ProgramFolder() + name + ".exe"; }

// Listed in the order of KeyOrder(), because the test compares by position: the third entry
// belongs to FileVersion and the eighth to ProductVersion.
const std::vector<std::string> kAllValues = {
    "Orvendel Test Vendor",  "Version resource fixture", "4.3.2.1",         "fixture",
    "Copyright (C) Orvendel Test Vendor", "fixture.exe", "Norvane Fixture", "4.3"};

// Keys and Values run in parallel, while ValueOf looks a key up without regard to letter case. A
// name outside the fixed set, such as Comments, gives an empty string.
TEST(TGetVersionInfoFromFile, ReadsAllKeysInTheFixedOrder) {
  TGetVersionInfoFromFile info;
  const std::string path = Helper("helper_version_full");
  info.SetFileName(path);
  EXPECT_EQ(info.FileName(), path);
  EXPECT_EQ(info.Keys(), TGetVersionInfoFromFile::KeyOrder());
  EXPECT_EQ(info.Values(), kAllValues);
  EXPECT_EQ(info.ValueOf("CompanyName"), "Orvendel Test Vendor");
  EXPECT_EQ(info.ValueOf("legalcopyright"), "Copyright (C) Orvendel Test Vendor");
  EXPECT_EQ(info.ValueOf("PRODUCTVERSION"), "4.3");
  EXPECT_EQ(info.ValueOf("Comments"), "");
}

// Reading follows the fixed key order and ends at the first key that is absent. In the second case
// three keys are kept, and LegalCopyright, which comes later in the order, stays empty.
TEST(TGetVersionInfoFromFile, StopsAtTheFirstMissingKey) {
  const struct {
    const char* helper;
    std::vector<std::string> keys;
  } cases[] = {
      {"helper_version_no_company", {}},
      {"helper_version_no_internal", {"CompanyName", "FileDescription", "FileVersion"}},
      {"helper_version_none", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.helper);
    TGetVersionInfoFromFile info;
    info.SetFileName(Helper(c.helper));
    EXPECT_EQ(info.FileName(), Helper(c.helper));  // the file exists, so its name is kept
    EXPECT_EQ(info.Keys(), c.keys);
    EXPECT_EQ(info.Values().size(), c.keys.size());
    EXPECT_EQ(info.ValueOf("LegalCopyright"), "");
  }
}

// An empty value differs from a missing key: FileDescription is left out of the result here, yet
// reading goes on to the keys after it.
TEST(TGetVersionInfoFromFile, SkipsEmptyValuesAndCutsLongOnes) {
  TGetVersionInfoFromFile info;
  info.SetFileName(Helper("helper_version_odd_values"));
  EXPECT_EQ(info.Keys(), (std::vector<std::string>{"CompanyName", "FileVersion", "InternalName",
                                                   "LegalCopyright", "OriginalFilename",
                                                   "ProductName", "ProductVersion"}));
  const std::string product = info.ValueOf("ProductName");
  // The long value is cut at its end, so its first characters survive, and ProductVersion, the
  // next key, is still read.
  ASSERT_EQ(product.size(), TGetVersionInfoFromFile::kMaxValueLength);
  EXPECT_EQ(product.substr(0, 12), "012345678901");
  EXPECT_EQ(info.ValueOf("ProductVersion"), "4.3");
}

// The same object is used twice, to show that a failed load clears the name, keys and values
// instead of leaving those of the earlier file.
TEST(TGetVersionInfoFromFile, AMissingFileForgetsTheFileBefore) {
  TGetVersionInfoFromFile info;
  info.SetFileName(Helper("helper_version_full"));
  ASSERT_EQ(info.Keys().size(), 8u);
  info.SetFileName(Helper("no_such_helper"));
  EXPECT_EQ(info.FileName(), "");
  EXPECT_TRUE(info.Keys().empty());
  EXPECT_TRUE(info.Values().empty());
  EXPECT_EQ(info.ValueOf("CompanyName"), "");

  info.SetFileName(ProgramFolder());  // a folder is not a file
  EXPECT_EQ(info.FileName(), "");
}

// Sets the shell's "Local AppData" value for one test and puts back what was there.
class LocalAppDataTest : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  static constexpr const char* kValue = "Local AppData";

  void SetUp() override {
    ASSERT_TRUE(reg_.OpenKey(kKey, true));
    // Whether the value existed is kept apart from its text, so that TearDown can delete a value
    // that was not there rather than leave an empty one behind.
    hadValue_ = reg_.ValueExists(kValue);
    if (hadValue_) saved_ = reg_.ReadString(kValue);
  }
  void TearDown() override {
    if (hadValue_)
      reg_.WriteString(kValue, saved_);
    else
      reg_.DeleteValue(kValue);
  }

  Registry reg_;
  bool hadValue_ = false;
  std::string saved_;
};

TEST_F(LocalAppDataTest, ReadsTheShellFolderValue) {
  reg_.WriteString(kValue, "D:\\Profiles\\tester\\Local Settings\\Application Data");
  EXPECT_EQ(LocalAppDataFolder(), "D:\\Profiles\\tester\\Local Settings\\Application Data");
}

TEST_F(LocalAppDataTest, AMissingValueGivesEmpty) {
  reg_.DeleteValue(kValue);
  EXPECT_EQ(LocalAppDataFolder(), "");
}

TEST_F(LocalAppDataTest, AMissingKeyGivesEmptyAndIsNotCreated) {
  // Keep the shell's other folders so they can be put back afterwards.
  std::vector<std::string> names;
  reg_.GetValueNames(names);
  std::vector<std::pair<std::string, std::string>> folders;
  for (const auto& name : names) folders.emplace_back(name, reg_.ReadString(name));
  // The handle is closed first because one to a deleted key is of no further use; reg_ is opened
  // again on the new key below.
  reg_.CloseKey();
  ASSERT_TRUE(reg_.DeleteKey(kKey));

  EXPECT_EQ(LocalAppDataFolder(), "");
  // Opening without creation must fail here, which proves that LocalAppDataFolder did not create
  // the key while looking for it.
  EXPECT_FALSE(reg_.OpenKey(kKey, false));

  // Besides restoring the other folders, this leaves reg_ open on the new key, which TearDown
  // needs to put the saved value back.
  ASSERT_TRUE(reg_.OpenKey(kKey, true));
  for (const auto& folder : folders) reg_.WriteString(folder.first, folder.second);
}

}  // namespace
}  // namespace norvane
