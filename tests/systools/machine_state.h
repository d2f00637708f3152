// Small guards for the system-tools tests: each puts back the piece of the
// Wine prefix's state (a registry value or key, a file) that a test changes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace norvane::testing {

namespace fs = std::filesystem;

// data holds the bytes as stored, with any terminating zeros, so writing it back with the same
// type restores the value exactly.
struct RawRegValue {
  DWORD type = REG_NONE;
  std::string data;
};

// Gives no value when the key is missing, the value is missing or the read fails; callers cannot
// tell these apart.
inline std::optional<RawRegValue> ReadRegValue(HKEY root, const std::string& key, const std::string& name) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return std::nullopt;
  RawRegValue value;
  DWORD size = 0;
  // The first call passes no buffer and only asks for the size, which the second call then fills.
  LONG rc = RegQueryValueExA(h, name.c_str(), nullptr, &value.type, nullptr, &size);
  if (rc == ERROR_SUCCESS) {
    value.data.resize(size);
    rc = RegQueryValueExA(h, name.c_str(), nullptr, &value.type,
                          reinterpret_cast<BYTE*>(value.data.data()), &size);
    // The second call sets size to the bytes it really read, so a value that has shrunk in between
    // leaves no padding.
    value.data.resize(size);
  }
  RegCloseKey(h);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  return value;
}

// The ASSERT macros return from this function only and need it to be void. After a failure the
// test is marked failed, but the caller carries on.
inline void WriteRegValue(HKEY root, const std::string& key, const std::string& name, DWORD type,
                          const std::string& data) {
  HKEY h = nullptr;
  // Creates the key when it is missing, so tests need not make it first.
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr), ERROR_SUCCESS)
      << key;
  ASSERT_EQ(RegSetValueExA(h, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
  RegCloseKey(h);
}

// A string value with its terminating zero, as the registry stores it.
inline void WriteRegString(HKEY root, const std::string& key, const std::string& name, const std::string& text,
                           DWORD type = REG_SZ) {
  // Takes one byte more than the text, the zero that c_str() guarantees: "abc" is stored as 4
  // bytes.
  WriteRegValue(root, key, name, type, std::string(text.c_str(), text.size() + 1));
}

inline std::string RegString(HKEY root, const std::string& key, const std::string& name) {
  const auto value = ReadRegValue(root, key, name);
  // Going through c_str() cuts the data at its first zero, which drops the terminator. Use
  // ReadRegValue for multi-string data.
  return value ? std::string(value->data.c_str()) : std::string("<missing>");
}

inline bool RegKeyExists(HKEY root, const std::string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

// Opens the key and does not create it, so deleting from a missing key does nothing and leaves no
// empty key behind.
inline void DeleteRegValue(HKEY root, const std::string& key, const std::string& name) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return;
  RegDeleteValueA(h, name.c_str());
  RegCloseKey(h);
}

// Takes the subkeys along with the key. The result is ignored, so a missing key is fine.
inline void DeleteRegTree(HKEY root, const std::string& key) { RegDeleteTreeA(root, key.c_str()); }

// Puts one value back as it was (or deletes it when it was missing).
class RegValueGuard {
 public:
  // saved_ is read through root_, key_ and name_, so it must stay declared after them.
  RegValueGuard(HKEY root, std::string key, std::string name)
      : root_(root), key_(std::move(key)), name_(std::move(name)), saved_(ReadRegValue(root_, key_, name_)) {}
  ~RegValueGuard() {
    if (saved_)
      WriteRegValue(root_, key_, name_, saved_->type, saved_->data);
    else
      DeleteRegValue(root_, key_, name_);
  }
  RegValueGuard(const RegValueGuard&) = delete;
  RegValueGuard& operator=(const RegValueGuard&) = delete;

 private:
  HKEY root_;
  std::string key_, name_;
  std::optional<RawRegValue> saved_;
};

// Removes a key the test makes, when it did not exist before.
class RegKeyGuard {
 public:
  RegKeyGuard(HKEY root, std::string key) : root_(root), key_(std::move(key)), existed_(RegKeyExists(root_, key_)) {}
  ~RegKeyGuard() {
    // A key that was there before is left alone, along with anything the test changed in it;
    // RegKeyValuesGuard is the one that restores values.
    if (!existed_) DeleteRegTree(root_, key_);
  }
  RegKeyGuard(const RegKeyGuard&) = delete;
  RegKeyGuard& operator=(const RegKeyGuard&) = delete;
  bool Existed() const { return existed_; }

 private:
  HKEY root_;
  std::string key_;
  bool existed_;
};

// Empties a key for the test and puts every value back afterwards (removing
// the key when it did not exist).
class RegKeyValuesGuard {
 public:
  RegKeyValuesGuard(HKEY root, std::string key) : root_(root), key_(std::move(key)), existed_(RegKeyExists(root_, key_)) {
    // ValueNames gathers all the names before the first delete, because deleting while enumerating
    // by index would shift the later values and skip some.
    for (const std::string& name : ValueNames()) {
      if (auto value = ReadRegValue(root_, key_, name)) saved_.push_back({name, *value});
      DeleteRegValue(root_, key_, name);
    }
  }
  ~RegKeyValuesGuard() {
    if (!existed_) {
      // A key made by the test goes as a whole, with its subkeys. For a key that existed, only
      // values are handled and subkeys stay as the test left them.
      DeleteRegTree(root_, key_);
      return;
    }
    // Values the test added must go before the saved ones return, or they would outlive it.
    for (const std::string& name : ValueNames()) DeleteRegValue(root_, key_, name);
    for (const auto& [name, value] : saved_) WriteRegValue(root_, key_, name, value.type, value.data);
  }
  RegKeyValuesGuard(const RegKeyValuesGuard&) = delete;
  RegKeyValuesGuard& operator=(const RegKeyValuesGuard&) = delete;

 private:
  std::vector<std::string> ValueNames() const {
    std::vector<std::string> names;
    HKEY h = nullptr;
    if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return names;
    char name[16384];
    for (DWORD i = 0;; ++i) {
      // RegEnumValueA takes the buffer size in length and returns the name's length there, so it
      // has to be set again for each value.
      DWORD length = sizeof name;
      // Any error ends the loop, and running out of values is the usual one.
      if (RegEnumValueA(h, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name, length);
    }
    RegCloseKey(h);
    return names;
  }

  HKEY root_;
  std::string key_;
  bool existed_;
  std::vector<std::pair<std::string, RawRegValue>> saved_;
};

inline std::string ReadFileText(const std::string& path) {
  // Binary mode keeps CR LF pairs as they are, which the ini tests compare byte for byte. A file
  // that cannot be opened reads as empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFileText(const std::string& path, const std::string& text) {
  // Replaces the whole content. Binary mode keeps "\r\n" from becoming "\r\r\n" on Windows.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Puts a file's content back (or removes it when it was missing).
class FileGuard {
 public:
  explicit FileGuard(std::string path) : path_(std::move(path)), existed_(fs::exists(path_)) {
    if (existed_) saved_ = ReadFileText(path_);
  }
  ~FileGuard() {
    // The error code form of remove does not throw on a file system error, which matters in a
    // destructor.
    std::error_code ignored;
    if (existed_)
      WriteFileText(path_, saved_);
    else
      fs::remove(path_, ignored);
  }
  FileGuard(const FileGuard&) = delete;
  FileGuard& operator=(const FileGuard&) = delete;

 private:
  std::string path_;
  bool existed_;
  std::string saved_;
};

// A fresh folder under the temp folder, removed afterwards.
class ScratchFolder {
 public:
  // The folder depends on the name alone. Leftovers of an earlier run are removed first, and two
  // live objects with the same name would share and delete one folder.
  explicit ScratchFolder(const std::string& name) : path_(fs::temp_directory_path() / ("nvsys_" + name)) {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string Path() const { return path_.string(); }
  // Writes a file of some bytes (enough for the file presence test).
  std::string AddFile(const std::string& name, const std::string& text = "0123456789abcdef") const {
    // Joined with a backslash by hand, so the path has the same form as the paths the tests
    // compare it with.
    const std::string path = Path() + "\\" + name;
    WriteFileText(path, text);
    return path;
  }

 private:
  fs::path path_;
};

// The folder of the running test program, where the helper programs are.
inline std::string ProgramDirectory() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text = path;
  // Cuts at the last backslash and drops it, so "C:\t\x.exe" gives "C:\t" and callers add their
  // own separator.
  return text.substr(0, text.rfind('\\'));
}

inline std::string WindowsDirectory() {
  char path[MAX_PATH] = {};
  GetWindowsDirectoryA(path, MAX_PATH);
  return path;
}

inline std::string SystemDirectory() {
  char path[MAX_PATH] = {};
  GetSystemDirectoryA(path, MAX_PATH);
  return path;
}

}  // namespace norvane::testing
