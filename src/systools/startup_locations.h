// The places the startup-programs page reads, named by location codes: the
// Run and RunServices keys of both roots with their "_Bak" twins, which hold
// the entries the user switched off, and the two Startup folders.
#pragma once

#include <string>
#include <vector>

namespace norvane {

// The registry codes in the order they are loaded.
const std::vector<std::string>& RegistryStartupCodes();
// "CU" (the user's Startup folder) and "LM" (the common one), in load order.
const std::vector<std::string>& StartupFolderCodes();

// Rules drawn from a code's text, so a code read back from a row works too.
// Under HKEY_CURRENT_USER when it contains "HKCU", else HKEY_LOCAL_MACHINE.
bool CodeIsCurrentUser(const std::string& code);
// The RunServices pair when it contains "_S", else the Run pair.
bool CodeIsServicesPair(const std::string& code);
// Loaded switched off when it contains "_B".
bool CodeIsBackup(const std::string& code);

// "Software\Microsoft\Windows\CurrentVersion\Run" or "...\RunServices", with
// "_Bak" appended for the twin that holds switched-off entries.
std::string StartupKeyPath(bool servicesPair, bool backup);
// The key a registry code was loaded from.
std::string StartupKeyPathForCode(const std::string& code);

inline constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// "Startup" for "CU", "Common Startup" for "LM".
std::string StartupFolderValueName(const std::string& folderCode);

// What a release of the mouse over a registry row asks for, comparing its check
// box with the state last written to the registry.
enum class StartupToggle { None, Enable, Disable };
StartupToggle StartupToggleFor(bool checked, bool appliedEnabled);

// The text a registry value shows in the "Command" column. Strings show their
// text up to the first zero; numbers in decimal; a multi-string its strings
// joined by blanks; anything else its bytes in hexadecimal ("0A FF 00").
// type is the registry's value type (REG_SZ = 1, REG_DWORD = 4...).
std::string RegistryDataAsText(unsigned long type, const std::string& data);

}  // namespace norvane
