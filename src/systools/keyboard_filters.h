// Filter drivers stacked on the keyboard class driver: listing them from the
// class key's "UpperFilters" value and taking one out again, which also gives
// its driver file a ".del" extension so it is not loaded by another route.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace norvane {

inline constexpr const char* kKeyboardClassKey =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96B-E325-11CE-BFC1-08002BE10318}";
inline constexpr const char* kUpperFiltersValue = "UpperFilters";
inline constexpr const char* kDriverFileNotFound = "File not found";

struct KeyboardFilter {
  std::string name;         // the filter's service name as stored
  std::string driverPath;   // its driver file, or kDriverFileNotFound
};

// The listed filters (the class driver itself is never listed). A class key
// that cannot be opened gives none; a value larger than the read buffer is a
// read failure (RegistryError).
std::vector<KeyboardFilter> ScanKeyboardFilterDrivers();

// The driver file of a filter: system folder + "\Drivers\" + name + ".sys",
// else system folder + "\" + name + ".sys", else kDriverFileNotFound.
std::string KeyboardFilterDriverPath(const std::string& name);

// Takes the filter out of "UpperFilters" once confirm() agrees (it is asked
// only when the key can be written). When the rescan no longer lists the name,
// driverPath is renamed to driverPath + ".del" when it is the full path of a
// file (not kDriverFileNotFound); a failed rename is not reported.
// True when the value was rewritten.
bool RemoveKeyboardFilter(const std::string& name, const std::string& driverPath,
                          const std::function<bool()>& confirm);

}  // namespace norvane
