/*
 * Wraps the Windows registry calls in a Registry object that holds a root, an access mask and at
 * most one open key with its path. OpenKey and DeleteKey resolve their path through BaseFor; the
 * value methods work on the open key, so a successful OpenKey has to come first. Reads go through
 * QueryValue and writes through Write, which turn system errors into RegistryError. Opening,
 * deleting and existence checks report failure as false instead.
 */
#include "platform/registry.h"

#include <cstring>

namespace norvane {
namespace {

struct RootEntry {
  HKEY key;
  const char* name;
};

// The position is the root's code, from 0 for HKEY_CLASSES_ROOT to 4 for HKEY_CURRENT_CONFIG.
// Reordering changes what existing codes mean, and kRootCount must match the number of entries.
const RootEntry* RootTable() {
  static const RootEntry table[] = {
      {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"}, {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
      {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}, {HKEY_USERS, "HKEY_USERS"},
      {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"}};
  return table;
}
constexpr int kRootCount = 5;

[[noreturn]] void ThrowGetFailed(const std::string& name, LONG code) {
  throw RegistryError("Failed to get data for '" + name + "'", name, code);
}
// Carries ERROR_SUCCESS because the system call itself worked; just the type or size was not what
// the reader accepts.
[[noreturn]] void ThrowInvalidType(const std::string& name) {
  throw RegistryError("Invalid data type for '" + name + "'", name, ERROR_SUCCESS);
}
[[noreturn]] void ThrowSetFailed(const std::string& name, LONG code) {
  throw RegistryError("Failed to set data for '" + name + "'", name, code);
}

// Type and bytes of one value. False when the value does not exist.
bool QueryValue(HKEY key, const std::string& name, DWORD& type, std::vector<BYTE>& data) {
  DWORD size = 0;
  // The first call passes no buffer and learns the type and size.
  LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
  // The value can grow between asking for its size and reading it.
  for (;;) {
    if (rc == ERROR_FILE_NOT_FOUND) return false;
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) ThrowGetFailed(name, rc);
    // If 4 bytes were announced and the value has grown to 10, the read returns ERROR_MORE_DATA
    // with size 10, and the next round retries with room for 10.
    data.resize(size);
    rc = RegQueryValueExA(key, name.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(),
                          &size);
    if (rc == ERROR_SUCCESS) {
      // The value may also have shrunk, so the buffer is cut to what was really read.
      data.resize(size);
      return true;
    }
  }
}

// Sub-key or value names by index until the system has no more.
template <typename EnumOne>
void CollectNames(std::vector<std::string>& list, DWORD longest, const std::string& keyPath,
                  EnumOne enumOne) {
  // The longest length reported by the system leaves out the terminator, hence the extra
  // character.
  std::vector<char> name(longest + 1);
  for (DWORD index = 0;;) {
    // Set anew each round, because the call overwrites it with the length of the name it returned.
    DWORD length = static_cast<DWORD>(name.size());
    const LONG rc = enumOne(index, name.data(), &length);
    if (rc == ERROR_NO_MORE_ITEMS) return;
    if (rc == ERROR_MORE_DATA) {  // a longer name was added meanwhile
      name.resize(name.size() * 2);
      // The index stays put, so the same name is asked for again with the larger buffer.
      continue;
    }
    if (rc != ERROR_SUCCESS) ThrowGetFailed(keyPath, rc);
    list.emplace_back(name.data(), length);
    ++index;
  }
}

// Deletes depth first, because RegDeleteKeyA refuses a key that still has sub-keys. It stops at
// the first error, and the sub-keys deleted up to then stay deleted.
LONG DeleteTree(HKEY base, const std::string& path) {
  UniqueRegKey key;
  LONG rc = RegOpenKeyExA(base, path.c_str(), 0, KEY_READ | DELETE, key.Receive());
  if (rc != ERROR_SUCCESS) return rc;
  // Collect first: deleting while enumerating shifts the indexes.
  std::vector<std::string> children;
  char name[256];  // sub-key names are at most 255 characters
  for (DWORD index = 0;; ++index) {
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    children.emplace_back(name, length);
  }
  for (const auto& child : children) {
    rc = DeleteTree(key.Get(), child);
    if (rc != ERROR_SUCCESS) return rc;
  }
  // A deleted key lingers until its last handle is closed, so this one is released first.
  key.Reset();
  return RegDeleteKeyA(base, path.c_str());
}

}  // namespace

HKEY RootKeyForCode(int code) {
  return code >= 0 && code < kRootCount ? RootTable()[code].key : nullptr;
}

std::string RootKeyNameForCode(int code) {
  return code >= 0 && code < kRootCount ? RootTable()[code].name : "";
}

int RootCodeFor(HKEY root) {
  for (int code = 0; code < kRootCount; ++code)
    if (RootTable()[code].key == root) return code;
  return -1;
}

void Registry::SetRoot(HKEY root) {
  // The open key belongs to the old root, and relative paths would go on resolving against it.
  CloseKey();
  root_ = root;
}

// A leading backslash means "from the root": "\A\B" gives root_ and "A\B". Without it the path is
// relative to the open key, or to the root when none is open.
HKEY Registry::BaseFor(const std::string& path, std::string& subPath) const {
  if (!path.empty() && path[0] == '\\') {
    subPath = path.substr(1);
    return root_;
  }
  subPath = path;
  return key_.Valid() ? key_.Get() : root_;
}

bool Registry::OpenKey(const std::string& path, bool create) {
  std::string subPath;
  const HKEY base = BaseFor(path, subPath);
  const bool fromOpenKey = base != root_;
  // Opened into a separate handle, because base may be the current key and must stay valid during
  // the call. A failure thus leaves the old key and path in place.
  UniqueRegKey opened;
  const LONG rc = create ? RegCreateKeyExA(base, subPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           access_, nullptr, opened.Receive(), nullptr)
                         : RegOpenKeyExA(base, subPath.c_str(), 0, access_, opened.Receive());
  if (rc != ERROR_SUCCESS) return false;
  // With "A\B" open, opening "C" makes the path "A\B\C", while "\D" makes it "D". An empty
  // relative path keeps the path as it is.
  if (!fromOpenKey)
    path_ = subPath;
  else if (!subPath.empty())
    path_ = path_.empty() ? subPath : path_ + '\\' + subPath;
  key_ = std::move(opened);
  return true;
}

void Registry::CloseKey() {
  key_.Reset();
  path_.clear();
}

HKEY Registry::KeyFor(const std::string& name) const {
  // Reading without an open key is an error, unlike ValueExists and the name lists, which treat it
  // as nothing there.
  if (!key_.Valid()) ThrowGetFailed(name, ERROR_INVALID_HANDLE);
  return key_.Get();
}

std::string Registry::ReadString(const std::string& name) const {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  // A missing value reads as empty text, so callers cannot tell it from a stored empty string
  // without ValueExists.
  if (!QueryValue(KeyFor(name), name, type, data)) return {};
  // REG_EXPAND_SZ text comes back as stored, with references such as %SystemRoot% not expanded.
  if (type != REG_SZ && type != REG_EXPAND_SZ) ThrowInvalidType(name);
  // Stored strings need not end with a zero; when one does, the text stops there.
  const char* text = reinterpret_cast<const char*>(data.data());
  return std::string(text, strnlen(text, data.size()));
}

int Registry::ReadInteger(const std::string& name) const {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  // No integer could stand for "missing", so this throws where ReadString returns empty text.
  if (!QueryValue(KeyFor(name), name, type, data)) ThrowGetFailed(name, ERROR_FILE_NOT_FOUND);
  if (type != REG_DWORD || data.size() != sizeof(DWORD)) ThrowInvalidType(name);
  DWORD value = 0;
  std::memcpy(&value, data.data(), sizeof value);
  // The bits are kept, so a stored 0xFFFFFFFF reads as -1, and WriteInteger reverses this.
  return static_cast<int>(value);
}

// Returns the number of bytes copied, and 0 for a missing value as well as for an empty one. A
// value larger than capacity raises the invalid type error before anything is copied, so buffer is
// never partly filled.
std::size_t Registry::ReadBinary(const std::string& name, void* buffer,
                                 std::size_t capacity) const {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  if (!QueryValue(KeyFor(name), name, type, data)) return 0;
  // Strings and numbers have a reader of their own; everything else is bytes.
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_DWORD || data.size() > capacity)
    ThrowInvalidType(name);
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  return data.size();
}

void Registry::Write(const std::string& name, DWORD type, const void* data, std::size_t size) {
  if (!key_.Valid()) ThrowSetFailed(name, ERROR_INVALID_HANDLE);
  const LONG rc = RegSetValueExA(key_.Get(), name.c_str(), 0, type,
                                 static_cast<const BYTE*>(data), static_cast<DWORD>(size));
  if (rc != ERROR_SUCCESS) ThrowSetFailed(name, rc);
}

void Registry::WriteString(const std::string& name, const std::string& value) {
  // The extra byte stores the terminating zero along with the text.
  Write(name, REG_SZ, value.c_str(), value.size() + 1);
}

void Registry::WriteExpandString(const std::string& name, const std::string& value) {
  Write(name, REG_EXPAND_SZ, value.c_str(), value.size() + 1);
}

void Registry::WriteInteger(const std::string& name, int value) {
  const DWORD number = static_cast<DWORD>(value);
  Write(name, REG_DWORD, &number, sizeof number);
}

void Registry::WriteBinary(const std::string& name, const void* data, std::size_t size) {
  Write(name, REG_BINARY, data, size);
}

bool Registry::ValueExists(const std::string& name) const {
  if (!key_.Valid()) return false;
  const LONG rc = RegQueryValueExA(key_.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr);
  return rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA;
}

void Registry::GetValueNames(std::vector<std::string>& list) const {
  list.clear();
  if (!key_.Valid()) return;
  // Holds the longest value name now in the key, which sizes the first buffer in CollectNames.
  DWORD longest = 0;
  const LONG rc = RegQueryInfoKeyA(key_.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, &longest, nullptr, nullptr, nullptr);
  if (rc != ERROR_SUCCESS) ThrowGetFailed(path_, rc);
  CollectNames(list, longest, path_, [&](DWORD index, char* name, DWORD* length) {
    return RegEnumValueA(key_.Get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
  });
}

void Registry::GetKeyNames(std::vector<std::string>& list) const {
  list.clear();
  if (!key_.Valid()) return;
  DWORD longest = 0;
  // Same scheme as GetValueNames, but asks for the longest sub-key name.
  const LONG rc = RegQueryInfoKeyA(key_.Get(), nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr);
  if (rc != ERROR_SUCCESS) ThrowGetFailed(path_, rc);
  CollectNames(list, longest, path_, [&](DWORD index, char* name, DWORD* length) {
    return RegEnumKeyExA(key_.Get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
  });
}

bool Registry::DeleteValue(const std::string& name) {
  // False covers a missing value, a refused deletion and no open key alike.
  return key_.Valid() && RegDeleteValueA(key_.Get(), name.c_str()) == ERROR_SUCCESS;
}

bool Registry::DeleteKey(const std::string& path) {
  std::string subPath;
  const HKEY base = BaseFor(path, subPath);
  // An empty path would name the base itself, which may be a root.
  return !subPath.empty() && DeleteTree(base, subPath) == ERROR_SUCCESS;
}

bool Registry::WriteMultiString(HKEY root, const std::string& path, const std::string& valueName,
                                const std::string& bytes) {
  // A separate object with write access leaves any other Registry's open key and access alone.
  Registry writer;
  writer.SetRoot(root);
  writer.SetAccess(KEY_WRITE);
  // The key must exist already, since it is not created; false means that it could not be opened.
  // A failed write throws RegistryError instead.
  if (!writer.OpenKey(path.empty() || path[0] == '\\' ? path : '\\' + path, false)) return false;
  // The bytes are stored as given, so the caller supplies the zero after each string and the
  // closing one: "a", zero, "b", zero, zero for two strings.
  writer.Write(valueName, REG_MULTI_SZ, bytes.data(), bytes.size());
  return true;
}

}  // namespace norvane
