// Runs against the real registry of the Wine prefix, under a key of its own that
// is removed again after every test.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace norvane {
namespace {

// Shared parent of the per-process keys.
const std::string kTestRoot = "Software\\NorvaneTest";

// Opens a key of its own for a test and gives it helpers that ask Windows directly, so that
// Registry is not checked only against itself.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = kTestRoot + "\\Registry" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(reg_.OpenKey("\\" + base_, true));
  }
  void TearDown() override {
    reg_.CloseKey();
    // A separate object, because a test may have closed reg_ or moved it to another root. The
    // leading backslash makes the path start at the root.
    Registry cleaner;
    cleaner.DeleteKey("\\" + base_);
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestRoot.c_str());  // only goes when empty
  }

  // What the system itself has stored, bypassing the accessor.
  DWORD StoredType(const std::string& name) const {
    DWORD type = REG_NONE;
    // With null for data and size the call reports only the type.
    EXPECT_EQ(RegQueryValueExA(reg_.CurrentKey(), name.c_str(), nullptr, &type, nullptr, nullptr),
              ERROR_SUCCESS);
    return type;
  }
  // Stores exactly the given bytes under any type, including forms the accessor would not write,
  // such as a string without its closing zero.
  void StoreRaw(const std::string& name, DWORD type, const std::string& bytes) {
    ASSERT_EQ(RegSetValueExA(reg_.CurrentKey(), name.c_str(), 0, type,
                             reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()),
              ERROR_SUCCESS);
  }
  // Takes a path below HKEY_CURRENT_USER without a leading backslash and does not depend on which
  // key reg_ has open.
  static bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }
  // The registry promises no order for the names it lists, so lists are sorted before they are
  // compared. The parameter is a copy, and the caller's list keeps its order.
  static std::vector<std::string> Sorted(std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    return list;
  }

  std::string base_;
  Registry reg_;
};

TEST_F(RegistryTest, StringsRoundTripAndExpandableOnesStayUnexpanded) {
  // Covers the empty string, bytes above 127 and a text of 3000 characters, which a small fixed
  // buffer would cut off.
  const std::string texts[] = {"", "plain", "C:\\Program Files\\x y", "caf\xE9 \xFC",
                               std::string(3000, 'q')};
  for (const std::string& text : texts) {
    reg_.WriteString("S", text);
    EXPECT_EQ(reg_.ReadString("S"), text);
    EXPECT_EQ(StoredType("S"), DWORD(REG_SZ));
    reg_.WriteExpandString("E", text);
    EXPECT_EQ(reg_.ReadString("E"), text);
    EXPECT_EQ(StoredType("E"), DWORD(REG_EXPAND_SZ));
  }
  reg_.WriteExpandString("E", "%WINDIR%\\x");
  // The variable comes back as written; replacing it by a path is left to the caller.
  EXPECT_EQ(reg_.ReadString("E"), "%WINDIR%\\x");
}

TEST_F(RegistryTest, StringsStoredWithoutOrWithExtraZerosReadUpToTheFirstZero) {
  // Three bytes are stored and no zero, so the reader has to end the string itself.
  StoreRaw("NoZero", REG_SZ, "abc");
  EXPECT_EQ(reg_.ReadString("NoZero"), "abc");
  // The explicit length is needed because a plain literal would end at its first zero. Of the six
  // stored bytes, only the "ab" before that zero is returned.
  StoreRaw("Embedded", REG_SZ, std::string("ab\0cd\0", 6));
  EXPECT_EQ(reg_.ReadString("Embedded"), "ab");
}

TEST_F(RegistryTest, IntegersAndFlagsAreNumbers) {
  // The negative values and both limits show that the sign survives storage as an unsigned 32-bit
  // number. As a flag, any number other than 0 is true, so -1 is true as well.
  for (int value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
    reg_.WriteInteger("I", value);
    EXPECT_EQ(reg_.ReadInteger("I"), value);
    EXPECT_EQ(reg_.ReadBool("I"), value != 0);
  }
  // A flag is stored as the number 1 or 0, so ReadInteger can read it too.
  reg_.WriteBool("F", true);
  EXPECT_EQ(StoredType("F"), DWORD(REG_DWORD));
  EXPECT_EQ(reg_.ReadInteger("F"), 1);
  EXPECT_TRUE(reg_.ReadBool("F"));
  reg_.WriteBool("F", false);
  EXPECT_EQ(reg_.ReadInteger("F"), 0);
  EXPECT_FALSE(reg_.ReadBool("F"));
}

TEST_F(RegistryTest, MissingValues) {
  EXPECT_FALSE(reg_.ValueExists("Missing"));
  EXPECT_EQ(reg_.ReadString("Missing"), "");
  char buffer[4];
  // A missing value gives zero bytes and no error, just as it gives an empty string above.
  EXPECT_EQ(reg_.ReadBinary("Missing", buffer, sizeof buffer), 0u);
  // A number has no empty form, so its absence is a read failure.
  EXPECT_THROW(reg_.ReadInteger("Missing"), RegistryError);
  EXPECT_THROW(reg_.ReadBool("Missing"), RegistryError);
}

TEST_F(RegistryTest, ReadingTheWrongTypeThrowsAnErrorNamingTheValue) {
  struct Case {
    const char* what;
    DWORD storedType;
    std::string stored;
    // Hides the different return types and arguments of the read methods, so one table can hold
    // them all. The value read is dropped, as only the error matters.
    std::function<void(const Registry&, const std::string&)> read;
  };
  const auto readString = [](const Registry& r, const std::string& n) { r.ReadString(n); };
  const auto readInteger = [](const Registry& r, const std::string& n) { r.ReadInteger(n); };
  const auto readBool = [](const Registry& r, const std::string& n) { r.ReadBool(n); };
  const auto readBinary = [](const Registry& r, const std::string& n) {
    // Larger than any value in the table, so an error here can come only from the type and not
    // from a lack of space.
    char buffer[64];
    r.ReadBinary(n, buffer, sizeof buffer);
  };
  // The number 1 in little-endian order. The same four bytes are stored once as a number and once
  // as binary, which shows that the type decides and not the length.
  const std::string dword("\x01\0\0\0", 4);
  const Case cases[] = {
      {"string from a number", REG_DWORD, dword, readString},
      {"string from binary", REG_BINARY, "xyz", readString},
      {"string from multi-string", REG_MULTI_SZ, std::string("a\0\0", 3), readString},
      {"integer from a string", REG_SZ, std::string("1\0", 2), readInteger},
      {"integer from four binary bytes", REG_BINARY, dword, readInteger},
      {"flag from the string \"0\"", REG_SZ, std::string("0\0", 2), readBool},
      {"binary from a string", REG_SZ, std::string("abc\0", 4), readBinary},
      {"binary from an expandable string", REG_EXPAND_SZ, std::string("abc\0", 4), readBinary},
      {"binary from a number", REG_DWORD, dword, readBinary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A name per case, so the name found in the error cannot be left from an earlier one.
    const std::string name = std::string("Value ") + c.what;
    StoreRaw(name, c.storedType, c.stored);
    try {
      c.read(reg_, name);
      // Reached only if the read did not throw.
      ADD_FAILURE() << "no error";
    } catch (const RegistryError& e) {
      EXPECT_EQ(e.ValueName(), name);
      // The message has to hold the name in single quotes, so that it can be understood without
      // calling ValueName.
      EXPECT_NE(std::string(e.what()).find("'" + name + "'"), std::string::npos) << e.what();
    }
  }
}

TEST_F(RegistryTest, BinaryAndUntypedValuesReadIntoABufferThatFits) {
  // The length is given because the data starts with a zero byte and would otherwise end there.
  const std::string bytes("\x00\x01\xFF\x00zz", 6);
  reg_.WriteBinary("B", bytes.data(), bytes.size());
  EXPECT_EQ(StoredType("B"), DWORD(REG_BINARY));
  char buffer[6] = {};
  ASSERT_EQ(reg_.ReadBinary("B", buffer, sizeof buffer), bytes.size());
  EXPECT_EQ(std::string(buffer, sizeof buffer), bytes);
  // Five bytes of room for six is an error; the data is not cut to fit.
  EXPECT_THROW(reg_.ReadBinary("B", buffer, bytes.size() - 1), RegistryError);

  // Data without a type is accepted as binary, unlike strings and numbers.
  StoreRaw("None", REG_NONE, "raw");
  EXPECT_EQ(reg_.ReadBinary("None", buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "raw");

  reg_.WriteBinary("Empty", nullptr, 0);
  // An empty value and a missing one both read as zero bytes, so only ValueExists tells them
  // apart.
  EXPECT_TRUE(reg_.ValueExists("Empty"));
  EXPECT_EQ(reg_.ReadBinary("Empty", buffer, sizeof buffer), 0u);
}

TEST_F(RegistryTest, MultiStringIsWrittenThroughAWriteOnlyKeyAndReadAsBinary) {
  // Each name ends with a zero and one more zero ends the list: 8 + 1 + 7 + 1 + 1 = 18 bytes.
  const std::string names("kbdclass\0filter1\0\0", 18);
  ASSERT_TRUE(Registry::WriteMultiString(HKEY_CURRENT_USER, base_, "UpperFilters", names));
  EXPECT_EQ(StoredType("UpperFilters"), DWORD(REG_MULTI_SZ));

  // Filled with spaces so that a write past the returned length would show.
  std::string buffer(260, ' ');
  // ReadBinary takes a multi-string although it refuses the other string types, and it returns the
  // zeros between the names as well. Here n is 18, so the last 242 characters must still be
  // spaces.
  const std::size_t n = reg_.ReadBinary("UpperFilters", &buffer[0], buffer.size());
  EXPECT_EQ(buffer.substr(0, n), names);
  EXPECT_EQ(buffer.substr(n), std::string(260 - n, ' '));  // rest of the buffer untouched
  // One byte short of the list is an error here too.
  EXPECT_THROW(reg_.ReadBinary("UpperFilters", &buffer[0], names.size() - 1), RegistryError);

  // A leading backslash names the same key; a missing key is not created.
  EXPECT_TRUE(Registry::WriteMultiString(HKEY_CURRENT_USER, "\\" + base_, "Other", names));
  // The result is the only sign of failure, as no exception is thrown.
  EXPECT_FALSE(Registry::WriteMultiString(HKEY_CURRENT_USER, base_ + "\\Missing", "V", names));
  EXPECT_FALSE(KeyExists(base_ + "\\Missing"));
}

TEST_F(RegistryTest, PathsWithABackslashStartAtTheRootOthersAtTheOpenKey) {
  ASSERT_TRUE(reg_.OpenKey("A", true));
  EXPECT_EQ(reg_.CurrentPath(), base_ + "\\A");
  // Without a backslash the path continues from the key opened just before, so B is created inside
  // A.
  ASSERT_TRUE(reg_.OpenKey("B", true));
  EXPECT_EQ(reg_.CurrentPath(), base_ + "\\A\\B");
  EXPECT_TRUE(KeyExists(base_ + "\\A\\B"));

  reg_.WriteString("Where", "deep");
  // Opened from deep inside A\B, yet C has to appear next to A.
  ASSERT_TRUE(reg_.OpenKey("\\" + base_ + "\\C", true));
  EXPECT_EQ(reg_.CurrentPath(), base_ + "\\C");
  EXPECT_TRUE(KeyExists(base_ + "\\C"));
  // This key would exist if the leading backslash had been dropped and the path taken from the
  // open key.
  EXPECT_FALSE(KeyExists(base_ + "\\A\\B\\" + base_));

  // With no key open, a path without backslash also starts at the root.
  Registry fresh;
  ASSERT_TRUE(fresh.OpenKey(base_ + "\\A\\B", false));
  // Finding the value written above proves that both objects reached the same key, not just one
  // with the same path text.
  EXPECT_EQ(fresh.ReadString("Where"), "deep");
  EXPECT_EQ(fresh.CurrentPath(), base_ + "\\A\\B");
}

TEST_F(RegistryTest, OpeningAMissingKeyWithoutCreateFailsAndKeepsTheOpenKey) {
  reg_.WriteString("Here", "yes");
  // Tried once from the open key and once from the root, since both ways must leave the current
  // key open when they fail.
  EXPECT_FALSE(reg_.OpenKey("Missing", false));
  EXPECT_FALSE(reg_.OpenKey("\\" + base_ + "\\Missing", false));
  EXPECT_FALSE(KeyExists(base_ + "\\Missing"));
  ASSERT_TRUE(reg_.HasOpenKey());
  EXPECT_EQ(reg_.CurrentPath(), base_);
  EXPECT_EQ(reg_.ReadString("Here"), "yes");
}

TEST_F(RegistryTest, ListsValueAndKeyNamesOfTheOpenKey) {
  // Much longer than common name buffers, so the listing has to make room for the longest name.
  const std::string longName(1000, 'L');
  reg_.WriteString("One", "1");
  reg_.WriteInteger("Two", 2);
  reg_.WriteString(longName, "long");
  ASSERT_TRUE(reg_.OpenKey("K1", true));
  // Opening with create also makes the parent K2. The full path is needed because the current key
  // is now K1.
  ASSERT_TRUE(reg_.OpenKey("\\" + base_ + "\\K2\\Grandchild", true));
  // Goes back up, since the lists are always those of the open key.
  ASSERT_TRUE(reg_.OpenKey("\\" + base_, false));

  // The old entry must be gone afterwards: the list is replaced, not extended.
  std::vector<std::string> list = {"stale"};
  reg_.GetValueNames(list);
  EXPECT_EQ(Sorted(list), (std::vector<std::string>{longName, "One", "Two"}));
  reg_.GetKeyNames(list);
  // Only direct subkeys are listed, so Grandchild does not appear.
  EXPECT_EQ(Sorted(list), (std::vector<std::string>{"K1", "K2"}));

  ASSERT_TRUE(reg_.OpenKey("K1", false));
  reg_.GetValueNames(list);
  // The list still held K1 and K2, so this also shows that it is emptied when there is nothing to
  // report.
  EXPECT_TRUE(list.empty());
  reg_.GetKeyNames(list);
  EXPECT_TRUE(list.empty());
}

TEST_F(RegistryTest, DeleteValueAndDeleteKey) {
  reg_.WriteString("Gone", "x");
  EXPECT_TRUE(reg_.DeleteValue("Gone"));
  EXPECT_FALSE(reg_.ValueExists("Gone"));
  // Deleting what is already gone returns false and does not throw.
  EXPECT_FALSE(reg_.DeleteValue("Gone"));

  // One call creates all three levels and leaves Leaf as the open key.
  ASSERT_TRUE(reg_.OpenKey("Tree\\Branch\\Leaf", true));
  reg_.WriteString("V", "x");
  // "Tree" is looked up from the open key, so the test has to return to the base first.
  ASSERT_TRUE(reg_.OpenKey("\\" + base_, false));
  // The key goes together with its subkeys and values, which RegDeleteKeyA alone would refuse.
  EXPECT_TRUE(reg_.DeleteKey("Tree"));
  EXPECT_FALSE(KeyExists(base_ + "\\Tree"));
  EXPECT_FALSE(reg_.DeleteKey("Tree"));
  EXPECT_FALSE(reg_.DeleteKey(""));  // never the open key or a root itself
}

TEST_F(RegistryTest, WithoutAnOpenKeyValuesAreAbsentAndAccessFails) {
  // Without an open key, questions about what exists answer false or empty, while reading or
  // writing a value throws.
  Registry idle;
  EXPECT_FALSE(idle.HasOpenKey());
  EXPECT_FALSE(idle.ValueExists("V"));
  std::vector<std::string> list = {"stale"};
  idle.GetValueNames(list);
  EXPECT_TRUE(list.empty());
  EXPECT_THROW(idle.ReadString("V"), RegistryError);
  EXPECT_THROW(idle.WriteString("V", "x"), RegistryError);
  EXPECT_FALSE(idle.DeleteValue("V"));

  // TearDown closes the key once more, so CloseKey also has to work when none is open.
  reg_.CloseKey();
  EXPECT_FALSE(reg_.HasOpenKey());
  EXPECT_EQ(reg_.CurrentPath(), "");
}

TEST_F(RegistryTest, AReadOnlyKeyRefusesWritesWithTheValueNamed) {
  reg_.WriteString("V", "before");
  Registry reader;
  // Set before OpenKey, because Windows fixes the rights of a key handle when it is opened.
  reader.SetAccess(KEY_READ);
  ASSERT_TRUE(reader.OpenKey(base_, false));
  EXPECT_EQ(reader.ReadString("V"), "before");
  try {
    reader.WriteString("V", "after");
    ADD_FAILURE() << "no error";
  } catch (const RegistryError& e) {
    EXPECT_EQ(e.ValueName(), "V");
    // The system's own error code is passed on, so a caller can tell refused access from other
    // failures.
    EXPECT_EQ(e.Code(), ERROR_ACCESS_DENIED);
  }
  // Read through the other object to see what is really stored.
  EXPECT_EQ(reg_.ReadString("V"), "before");
}

TEST_F(RegistryTest, SetRootClosesTheKeyAndLaterOpensUseTheNewRoot) {
  reg_.SetRoot(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(reg_.HasOpenKey());
  EXPECT_EQ(reg_.Root(), HKEY_LOCAL_MACHINE);
  // Read access is enough here, and more than that on machine-wide keys usually needs
  // administrator rights.
  reg_.SetAccess(KEY_READ);
  ASSERT_TRUE(reg_.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion", false));
  EXPECT_TRUE(reg_.ValueExists("ProgramFilesDir"));
  EXPECT_FALSE(reg_.OpenKey(base_, false));  // exists under HKEY_CURRENT_USER only
}

TEST(RegistryRoots, CodesNamesAndKeys) {
  const struct {
    int code;
    HKEY key;
    const char* name;
  } roots[] = {{0, HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
               {1, HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
               {2, HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
               {3, HKEY_USERS, "HKEY_USERS"},
               {4, HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"}};
  // Goes from code to key and name, then from the key back to the code, so the two directions
  // cannot drift apart.
  for (const auto& root : roots) {
    EXPECT_EQ(RootKeyForCode(root.code), root.key) << root.code;
    EXPECT_EQ(RootKeyNameForCode(root.code), root.name);
    EXPECT_EQ(RootCodeFor(root.key), root.code);
  }
  // Codes on both sides of the range 0 to 4 give a null key and an empty name instead of an error.
  for (int code : {-1, 5, 100}) {
    EXPECT_EQ(RootKeyForCode(code), nullptr) << code;
    EXPECT_EQ(RootKeyNameForCode(code), "");
  }
  // A real predefined root, but one without a code, so it is answered like a null key.
  EXPECT_EQ(RootCodeFor(HKEY_PERFORMANCE_DATA), -1);
  EXPECT_EQ(RootCodeFor(nullptr), -1);
}

}  // namespace
}  // namespace norvane
