/*
 * Each text setting is looked up by key in one INI section, with the value a fresh Settings
 * already holds passed as the fallback. The text defaults therefore live only in the struct, and a
 * lookup that finds nothing writes the same value back.
 */
#include "platform/settings.h"

#include <windows.h>

#include <vector>

namespace norvane {
namespace {

// GetPrivateProfileStringA answers the default for a missing file or key alike.
std::string ReadSetting(const std::string& iniPath, const char* key, const std::string& fallback) {
  std::vector<char> buffer(4096);
  // n leaves out the terminating zero; a value longer than 4095 characters is cut to fit.
  const DWORD n = GetPrivateProfileStringA(kSettingsSection, key, fallback.c_str(), buffer.data(),
                                           static_cast<DWORD>(buffer.size()), iniPath.c_str());
  return std::string(buffer.data(), n);
}

}  // namespace

Settings LoadSettings(const std::string& iniPath) {
  Settings s;
  s.updateServer = ReadSetting(iniPath, "UpdateServer", s.updateServer);
  s.makerSite = ReadSetting(iniPath, "MakerSite", s.makerSite);
  s.quarantinePassword = ReadSetting(iniPath, "QuarantinePassword", s.quarantinePassword);
  s.reportAuthor = ReadSetting(iniPath, "ReportAuthor", s.reportAuthor);
  s.reportWeb = ReadSetting(iniPath, "ReportWeb", s.reportWeb);
  s.reportEmail = ReadSetting(iniPath, "ReportEmail", s.reportEmail);
  s.updateKeyFile = ReadSetting(iniPath, "UpdateKeyFile", s.updateKeyFile);
  // Just the text "1" turns this on; "true" or "yes" leaves it off.
  s.allowUnsignedDatabases = ReadSetting(iniPath, "AllowUnsignedDatabases", "0") == "1";
  s.updaterRetrySeconds = static_cast<int>(
      GetPrivateProfileIntA(kSettingsSection, "UpdaterRetrySeconds", s.updaterRetrySeconds, iniPath.c_str()));
  return s;
}

}  // namespace norvane
