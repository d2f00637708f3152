// Keeps one value of the current user's option keys as it was: tests that
// change the stored language or the action window's choice put it back, and a
// key they made is removed again.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace norvane::testing {

class OptionValueGuard {
 public:
  OptionValueGuard(std::string keyPath, std::string valueName)
      : keyPath_(std::move(keyPath)), valueName_(std::move(valueName)) {
    HKEY key = nullptr;
    keyExisted_ = RegOpenKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (!keyExisted_) return;
    DWORD size = 0;
    if (RegQueryValueExA(key, valueName_.c_str(), nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
      data_.resize(size);
      valueExisted_ = RegQueryValueExA(key, valueName_.c_str(), nullptr, &type_, data_.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
  }
  ~OptionValueGuard() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
      if (valueExisted_) {
        RegSetValueExA(key, valueName_.c_str(), 0, type_, data_.data(), static_cast<DWORD>(data_.size()));
      } else {
        RegDeleteValueA(key, valueName_.c_str());
      }
      RegCloseKey(key);
      if (!keyExisted_) RegDeleteKeyA(HKEY_CURRENT_USER, keyPath_.c_str());
    } else if (keyExisted_ && valueExisted_ &&
               RegCreateKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                               nullptr) == ERROR_SUCCESS) {
      RegSetValueExA(key, valueName_.c_str(), 0, type_, data_.data(), static_cast<DWORD>(data_.size()));
      RegCloseKey(key);
    }
  }
  OptionValueGuard(const OptionValueGuard&) = delete;
  OptionValueGuard& operator=(const OptionValueGuard&) = delete;

  // Sets the value for the test: a string, a number, or removes it.
  void SetString(const std::string& text) const { Set(REG_SZ, text.c_str(), text.size() + 1); }
  void SetNumber(DWORD number) const { Set(REG_DWORD, &number, sizeof number); }
  void Remove() const {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, valueName_.c_str());
    RegCloseKey(key);
  }
  // Removes the whole key (it has no sub-keys).
  void RemoveKey() const { RegDeleteKeyA(HKEY_CURRENT_USER, keyPath_.c_str()); }
  bool KeyExists() const {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // The value's type and bytes now; type 0 and nothing when it is missing.
  std::string ReadString() const {
    char buffer[512] = {};
    DWORD size = sizeof buffer - 1;
    if (RegGetValueA(HKEY_CURRENT_USER, keyPath_.c_str(), valueName_.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
      return "<missing>";
    return buffer;
  }
  long ReadNumber() const {
    DWORD number = 0, size = sizeof number;
    if (RegGetValueA(HKEY_CURRENT_USER, keyPath_.c_str(), valueName_.c_str(), RRF_RT_REG_DWORD, nullptr, &number,
                     &size) != ERROR_SUCCESS)
      return -1;
    return static_cast<long>(number);
  }

 private:
  void Set(DWORD type, const void* data, std::size_t size) const {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return;
    RegSetValueExA(key, valueName_.c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    RegCloseKey(key);
  }

  std::string keyPath_, valueName_;
  bool keyExisted_ = false, valueExisted_ = false;
  DWORD type_ = 0;
  std::vector<BYTE> data_;
};

}  // namespace norvane::testing
