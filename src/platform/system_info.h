// Queries about this machine that several windows and reports share.
#pragma once

#include <string>
#include <vector>

namespace norvane {

// Display name of the running Windows version ("Microsoft Windows 7 x64 Edition"),
// or empty when the version query fails or the system is not one we name.
std::string SystemName();

// The text fields of a program file's version resource, in a fixed key order.
class TGetVersionInfoFromFile {
 public:
  // The keys read, in this order. Reading stops at the first key the resource
  // lacks, so a later key is only known when every earlier one is present.
  static const std::vector<std::string>& KeyOrder();
  static constexpr std::size_t kMaxValueLength = 256;

  // Forgets everything, then reads the version resource of path. A missing
  // file also clears the file name.
  void SetFileName(const std::string& path);
  const std::string& FileName() const { return fileName_; }

  // The value read for key, matched without regard to letter case; empty when
  // that key was not read.
  std::string ValueOf(const std::string& key) const;
  const std::vector<std::string>& Keys() const { return keys_; }
  const std::vector<std::string>& Values() const { return values_; }

 private:
  void ReadResource(const std::string& path);

  std::string fileName_;
  std::vector<std::string> keys_;
  std::vector<std::string> values_;
};

// The per-user local application data folder as the shell records it under
// HKEY_CURRENT_USER, or empty when the key or the value is missing.
std::string LocalAppDataFolder();

}  // namespace norvane
