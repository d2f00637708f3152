// The registry accessor every subsystem uses: a root key, at most one open key
// and value operations on that key. Opening reports failure as false; reading
// or writing a value that the system refuses throws a RegistryError naming the value.
#pragma once

#include <windows.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/unique_handle.h"

namespace norvane {

class RegistryError : public std::runtime_error {
 public:
  RegistryError(const std::string& message, std::string valueName, LONG code)
      : std::runtime_error(message), valueName_(std::move(valueName)), code_(code) {}
  const std::string& ValueName() const noexcept { return valueName_; }
  // The Win32 error code, or ERROR_SUCCESS when the value had the wrong type or size.
  LONG Code() const noexcept { return code_; }

 private:
  std::string valueName_;
  LONG code_;
};

// Root codes of stored data: 0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_USER,
// 2 HKEY_LOCAL_MACHINE, 3 HKEY_USERS, 4 HKEY_CURRENT_CONFIG.
// A code outside 0..4 names no root: nullptr and an empty name.
HKEY RootKeyForCode(int code);
std::string RootKeyNameForCode(int code);
// -1 for a key that is none of the five roots.
int RootCodeFor(HKEY root);

class Registry {
 public:
  Registry() = default;

  // Later opens are relative to this root; closes the open key.
  void SetRoot(HKEY root);
  HKEY Root() const { return root_; }
  // Access rights for later opens; full access unless changed (e.g. KEY_READ,
  // or KEY_WRITE to open a key for writing only).
  void SetAccess(REGSAM access) { access_ = access; }

  // "\A\B" is taken from the root; "A\B" from the open key when one is open,
  // else from the root. On success the new key replaces the open one; on
  // failure the open key stays as it was.
  bool OpenKey(const std::string& path, bool create);
  void CloseKey();
  bool HasOpenKey() const { return key_.Valid(); }
  HKEY CurrentKey() const { return key_.Get(); }
  // Path of the open key below the root, without a leading backslash.
  const std::string& CurrentPath() const { return path_; }

  // A string or expandable string (not expanded); empty when missing.
  std::string ReadString(const std::string& name) const;
  // A 32-bit number value; a missing value is a read failure.
  int ReadInteger(const std::string& name) const;
  bool ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }
  // Copies a binary value, or one of a type without fixed meaning (multi-string,
  // none, ...), into buffer. Returns the bytes copied, 0 when the value is
  // missing; data larger than capacity is a read failure.
  std::size_t ReadBinary(const std::string& name, void* buffer, std::size_t capacity) const;

  void WriteString(const std::string& name, const std::string& value);
  void WriteExpandString(const std::string& name, const std::string& value);
  void WriteInteger(const std::string& name, int value);
  // Stored as the number 1 or 0.
  void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
  void WriteBinary(const std::string& name, const void* data, std::size_t size);

  bool ValueExists(const std::string& name) const;
  // Fill the list with the open key's value names or sub-key names (empty
  // when no key is open).
  void GetValueNames(std::vector<std::string>& list) const;
  void GetKeyNames(std::vector<std::string>& list) const;
  bool DeleteValue(const std::string& name);
  // Removes the key with all its sub-keys; the path is resolved as in OpenKey.
  bool DeleteKey(const std::string& path);

  // Opens root\path for writing only and stores bytes (names each ended by a
  // zero byte, plus a final zero byte) as a multi-string value. False when the
  // key cannot be opened; a refused write throws.
  static bool WriteMultiString(HKEY root, const std::string& path, const std::string& valueName,
                               const std::string& bytes);

 private:
  // The key a path starts from, and the path without its leading backslash.
  HKEY BaseFor(const std::string& path, std::string& subPath) const;
  HKEY KeyFor(const std::string& name) const;
  void Write(const std::string& name, DWORD type, const void* data, std::size_t size);

  HKEY root_ = HKEY_CURRENT_USER;
  REGSAM access_ = KEY_ALL_ACCESS;
  UniqueRegKey key_;
  std::string path_;
};

}  // namespace norvane
