// Settings read from "norvane.ini" in the program folder. A missing file or key
// gives the built-in default, so a bare installation works as shipped.
#pragma once

#include <string>

namespace norvane {

struct Settings {
  std::string updateServer = "http://update.example.com";   // scheme and host, no trailing slash
  std::string makerSite = "http://www.example.com";          // the report pages live here
  std::string quarantinePassword = "90618357";                // codes every quarantine copy
  std::string reportAuthor = "Author: Orvendel";              // the report log's maker lines
  std::string reportWeb = "http://www.example.com";
  std::string reportEmail = "support@example.com";
  // Updates: an empty updateServer turns the update check off. updateKeyFile names
  // a DER public key (relative to the program folder) that replaces the built-in
  // maker key; databases without a valid signature are refused unless allowed.
  std::string updateKeyFile;
  bool allowUnsignedDatabases = false;
  int updaterRetrySeconds = 30;   // how long the updater copy tries to write norvane.exe
};

inline constexpr const char* kSettingsFileName = "norvane.ini";
inline constexpr const char* kSettingsSection = "Settings";

// Reads the settings file at iniPath; every key it lacks keeps its default.
Settings LoadSettings(const std::string& iniPath);

// base + path with exactly one slash between them, however the base was written.
inline std::string JoinUrl(std::string base, const std::string& path) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return path.empty() || path.front() == '/' ? base + path : base + "/" + path;
}

}  // namespace norvane
