/*
 * Tests the scan and removal of keyboard filter drivers against the real keyboard class key and
 * driver files in the system folder. SetFilters writes the raw filter list, the code under test
 * reads or edits it, and Filters reads the raw bytes back. The fixture makes one driver file for
 * each test and puts the registry value back afterwards.
 */
#include "systools/keyboard_filters.h"

#include "machine_state.h"
#include "base/path_text.h"

namespace norvane {
namespace {

using namespace std::string_literals;
using namespace testing;

class KeyboardFilters : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = SystemDirectory() + "\\drivers\\nvtestflt.sys";
    // A ".del" file left by an earlier run would make the check for the renamed driver pass
    // without a rename.
    fs::remove(driver_ + ".del");
    WriteFileText(driver_, "driver bytes");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove(driver_, ignored);
    fs::remove(driver_ + ".del", ignored);
  }
  void SetFilters(const std::string& data) {
    // The data is stored as given, so it must carry its own zeros: one after each name and one
    // more at the end. The tests use s literals because a plain C string would be cut at the first
    // zero.
    WriteRegValue(HKEY_LOCAL_MACHINE, kKeyboardClassKey, kUpperFiltersValue, REG_MULTI_SZ, data);
  }
  std::string Filters() {
    const auto value = ReadRegValue(HKEY_LOCAL_MACHINE, kKeyboardClassKey, kUpperFiltersValue);
    return value ? value->data : "<missing>";
  }

  // Both guards record the state before a test writes the list, which may create the key. If the
  // key was not there at first, classKey_ removes it again.
  RegKeyGuard classKey_{HKEY_LOCAL_MACHINE, kKeyboardClassKey};
  RegValueGuard value_{HKEY_LOCAL_MACHINE, kKeyboardClassKey, kUpperFiltersValue};
  std::string driver_;
};

TEST_F(KeyboardFilters, TheClassDriverAloneListsNothing) {
  SetFilters("kbdclass\0\0"s);
  EXPECT_TRUE(ScanKeyboardFilterDrivers().empty());
}

TEST_F(KeyboardFilters, FiltersAfterTheClassDriverWithTheirDriverFiles) {
  SetFilters("kbdclass\0nvtestflt\0nvmissing\0\0"s);
  const auto filters = ScanKeyboardFilterDrivers();
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].name, "nvtestflt");
  EXPECT_TRUE(EqualsIgnoringCase(filters[0].driverPath, driver_)) << filters[0].driverPath;
  EXPECT_EQ(filters[1].name, "nvmissing");
  // A filter whose driver file is missing is still listed, with a fixed text where the path would
  // be.
  EXPECT_EQ(filters[1].driverPath, kDriverFileNotFound);
}

TEST_F(KeyboardFilters, ADriverBesideTheSystemFolderIsFoundThere) {
  // The name differs from the fixture's driver, so the file in the drivers folder cannot be found
  // in its place.
  const std::string inSystem = SystemDirectory() + "\\nvtestflt2.sys";
  WriteFileText(inSystem, "driver bytes");
  EXPECT_EQ(KeyboardFilterDriverPath("nvtestflt2"), inSystem);
  fs::remove(inSystem);
}

TEST_F(KeyboardFilters, RemovingKeepsTheRestAndRenamesTheDriverFile) {
  SetFilters("kbdclass\0nvtestflt\0nvother\0\0"s);
  int asked = 0;
  // The comma operator counts the question and then answers yes.
  EXPECT_TRUE(RemoveKeyboardFilter("nvtestflt", driver_, [&] { return ++asked, true; }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Filters(), "kbdclass\0nvother\0\0"s);
  EXPECT_FALSE(fs::exists(driver_));
  EXPECT_TRUE(fs::exists(driver_ + ".del"));
  ASSERT_EQ(ScanKeyboardFilterDrivers().size(), 1u);
}

// A filter without a driver file shows "File not found" in place of a path:
// that text names no file to rename, even when a file of that name happens to
// be in the current folder. Nor does a relative path.
TEST_F(KeyboardFilters, RemovingAFilterWithoutADriverFileRenamesNothing) {
  const std::string bystander = fs::current_path().string() + "\\" + kDriverFileNotFound;
  WriteFileText(bystander, "not a driver");
  WriteFileText(fs::current_path().string() + "\\nvrelative.sys", "not a driver either");
  for (const std::string driverPath : {std::string(kDriverFileNotFound), std::string("nvrelative.sys")}) {
    // Written again in each pass, because the pass before took the filter out.
    SetFilters("kbdclass\0nvnofile\0\0"s);
    EXPECT_TRUE(RemoveKeyboardFilter("nvnofile", driverPath, [] { return true; })) << driverPath;
    EXPECT_EQ(Filters(), "kbdclass\0\0"s);
    // Both names are relative and so resolve to the files made above in the current folder. A
    // removal that renamed without checking for a full path would move them.
    EXPECT_TRUE(fs::exists(driverPath)) << driverPath;
    EXPECT_FALSE(fs::exists(driverPath + ".del")) << driverPath;
    std::error_code ignored;
    fs::remove(driverPath, ignored);
    fs::remove(driverPath + ".del", ignored);
  }
}

TEST_F(KeyboardFilters, AnsweringNoChangesNothing) {
  SetFilters("kbdclass\0nvtestflt\0\0"s);
  EXPECT_FALSE(RemoveKeyboardFilter("nvtestflt", driver_, [] { return false; }));
  EXPECT_EQ(Filters(), "kbdclass\0nvtestflt\0\0"s);
  EXPECT_TRUE(fs::exists(driver_));
}

TEST_F(KeyboardFilters, AMissingClassKeyListsNothingAndRemovesNothing) {
  // classKey_ remembers only whether the key existed, not what it held, so a key of the prefix's
  // own could not be put back after the delete.
  if (classKey_.Existed()) GTEST_SKIP() << "the prefix has a keyboard class key of its own";
  DeleteRegTree(HKEY_LOCAL_MACHINE, kKeyboardClassKey);
  EXPECT_TRUE(ScanKeyboardFilterDrivers().empty());
  EXPECT_FALSE(RemoveKeyboardFilter("nvtestflt", driver_, [] { return true; }));
}

TEST_F(KeyboardFilters, AValueLargerThanTheBufferIsAReadFailure) {
  // The data comes to 311 bytes: 8 for the class driver, 300 for the long name and 3 zeros. The
  // scan must throw instead of returning a shortened list.
  std::string data = "kbdclass"s + '\0' + std::string(300, 'x') + '\0' + '\0';
  SetFilters(data);
  EXPECT_ANY_THROW(ScanKeyboardFilterDrivers());
}

}  // namespace
}  // namespace norvane
