// The program's two option keys under HKEY_CURRENT_USER.
#pragma once

namespace norvane {

// Value "0": show the action window when an automatic update check offers an update (1 or 0).
inline constexpr const char* kActionWindowOptionsKey = "Software\\Orvendel\\Norvane Pro\\Options";
inline constexpr const char* kShowActionWindowValue = "0";
// Value "Language": the file name of the chosen language file, or "Default".
inline constexpr const char* kLanguageOptionsKey = "Software\\Orvendel\\Norvane Pro v4\\Options";
inline constexpr const char* kLanguageValue = "Language";
inline constexpr const char* kDefaultLanguage = "Default";

}  // namespace norvane
