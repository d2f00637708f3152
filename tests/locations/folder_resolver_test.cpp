// Placeholders against the real folders of the Wine prefix.
#include "locations/folder_resolver.h"

#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on

#include "platform/registry.h"

namespace norvane {
namespace {

// The same folders asked another way than the resolver asks.
std::string ShellFolderPath(int csidl) {
  // SHGetFolderPathA takes no buffer size and expects room for MAX_PATH characters.
  char path[MAX_PATH] = {};
  // The null token means the current user, and SHGFP_TYPE_CURRENT asks for the folder's present
  // place rather than its default one. A failure becomes an empty string, which the tests then
  // report as a missing folder.
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return path;
}

std::string RegistryText(HKEY root, const char* key, const char* value) {
  char text[1024] = {};
  // Goes in as the size of the buffer and comes back as the number of bytes stored. Text that does
  // not fit is an error and gives an empty string, not a shortened path.
  DWORD size = sizeof text;
  // The flag admits only REG_SZ, so a value of another type also reads as empty. RegGetValueA ends
  // the text with a zero even if the stored data lacks one.
  if (RegGetValueA(root, key, value, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) return {};
  return text;
}

std::string TempWithoutBackslash() {
  char path[MAX_PATH + 1] = {};
  GetTempPathA(sizeof path, path);
  std::string temp = path;
  // This cannot be an ASSERT, because those return without a value and so work only in void
  // functions.
  EXPECT_EQ(temp.back(), '\\') << "the system reports it with one";
  temp.pop_back();
  return temp;
}

// One placeholder row with the folder it should give, found without the resolver.
struct Expected {
  FolderKind kind;
  const char* longForm;
  const char* shortForm;   // nullptr when the row has none
  std::string value;
};

std::vector<Expected> MachineTable() {
  const std::string localAppData =
      RegistryText(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                   "Local AppData");
  return {
      {FolderKind::LocalAppdataFolder, "%%LocalAppdataFolder%%", nullptr, localAppData.substr(0, 2)},
      {FolderKind::WinTemp, "%%WinTemp%%", "%%wt%%", TempWithoutBackslash()},
      {FolderKind::PersonalFolder, "%%PersonalFolder%%", "%%pf%%", ShellFolderPath(CSIDL_PERSONAL)},
      {FolderKind::FavoritesFolder, "%%FavoritesFolder%%", "%%ff%%", ShellFolderPath(CSIDL_FAVORITES)},
      {FolderKind::StartupFolder, "%%StartupFolder%%", "%%sf%%", ShellFolderPath(CSIDL_STARTUP)},
      {FolderKind::StartmenuFolder, "%%StartmenuFolder%%", "%%stf%%", ShellFolderPath(CSIDL_STARTMENU)},
      {FolderKind::DesktopFolder, "%%DesktopFolder%%", "%%df%%", ShellFolderPath(CSIDL_DESKTOPDIRECTORY)},
      {FolderKind::CommonStartmenuFolder, "%%CommonStartmenuFolder%%", "%%csf%%", ShellFolderPath(CSIDL_COMMON_STARTMENU)},
      {FolderKind::CommonProgramsFolder, "%%CommonProgramsFolder%%", "%%cpf%%", ShellFolderPath(CSIDL_COMMON_PROGRAMS)},
      {FolderKind::CommonStartupFolder, "%%CommonStartupFolder%%", nullptr, ShellFolderPath(CSIDL_COMMON_STARTUP)},
      {FolderKind::CommonDesktopdirectoryFolder, "%%CommonDesktopdirectoryFolder%%", "%%cdf%%", ShellFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY)},
      {FolderKind::CommonAppdataFolder, "%%CommonAppdataFolder%%", "%%caf%%", ShellFolderPath(CSIDL_COMMON_APPDATA)},
      {FolderKind::AppdataFolder, "%%AppdataFolder%%", "%%af%%", ShellFolderPath(CSIDL_APPDATA)},
      {FolderKind::TemplatesFolder, "%%TemplatesFolder%%", "%%tf%%", ShellFolderPath(CSIDL_TEMPLATES)},
      {FolderKind::InternetCacheFolder, "%%InternetCacheFolder%%", "%%icf%%", ShellFolderPath(CSIDL_INTERNET_CACHE)},
      {FolderKind::CookiesFolder, "%%CookiesFolder%%", "%%ckf%%", ShellFolderPath(CSIDL_COOKIES)},
      {FolderKind::HistoryFolder, "%%HistoryFolder%%", "%%hf%%", ShellFolderPath(CSIDL_HISTORY)},
      {FolderKind::ProfileFolder, "%%ProfileFolder%%", "%%prf%%", ShellFolderPath(CSIDL_PROFILE)},
      {FolderKind::CommonFilesFolder, "%%CommonFilesFolder%%", "%%cff%%",
       RegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir")},
      {FolderKind::MyDocuments, "%%MyDocuments%%", "%%md%%", ShellFolderPath(CSIDL_PERSONAL)},
      {FolderKind::root, "%%root%%", "%%rt%%", "C:"},
  };
}

TEST(FolderResolver, EveryPlaceholderNamesTheMachinesFolder) {
  FolderOverrides overrides;
  FolderResolver resolver(overrides);
  for (const Expected& e : MachineTable()) {
    EXPECT_FALSE(e.value.empty()) << e.longForm << ": Wine has every one of these folders";
    // Inserted as the system returns it. Wine's item list for Documents gives
    // the path with a trailing backslash, which is kept, so the comparison with
    // the other query allows for one.
    std::string value = resolver.ResolveFolder(e.kind);
    // Compared with the untrimmed value, since the expansion adds or removes no backslash: a
    // folder ending in one gives two before "evil.exe". The trimming below therefore has to come
    // after these checks.
    EXPECT_EQ(resolver.Expand(std::string(e.longForm) + "\\evil.exe"), value + "\\evil.exe") << e.longForm;
    if (e.shortForm) {
      EXPECT_EQ(resolver.Expand(std::string(e.shortForm) + "\\evil.exe"), value + "\\evil.exe") << e.shortForm;
    }
    // WinTemp is left out because its value must already come without the backslash; trimming it
    // here would hide one that was left on.
    if (e.kind != FolderKind::WinTemp && !value.empty() && value.back() == '\\') value.pop_back();
    EXPECT_EQ(value, e.value) << e.longForm;
  }
  const std::string user = QueryCurrentUserName();
  EXPECT_FALSE(user.empty());
  // The first two spellings are replaced by the user's name, the capitalised one stays as text.
  EXPECT_EQ(resolver.Expand("C:\\users\\%%user%%\\%%User%%\\%%USER%%"),
            "C:\\users\\" + user + "\\" + user + "\\%%USER%%");
}

TEST(FolderResolver, DriveOnlyKindsAndTheTemporaryFolder) {
  FolderOverrides overrides;
  FolderResolver resolver(overrides);
  // These kinds give a drive without a backslash, so %%LocalAppdataFolder%% is not the full path
  // its name suggests.
  EXPECT_EQ(resolver.Expand("%%root%%|%%rt%%|%%LocalAppdataFolder%%"), "C:|C:|C:");
  const std::string temp = resolver.Expand("%%WinTemp%%");
  EXPECT_FALSE(temp.empty());
  EXPECT_NE(temp.back(), '\\');
  // Putting one backslash back must give exactly what the system reports, which proves that just
  // one character was removed.
  EXPECT_EQ(temp + "\\", [] {
    char path[MAX_PATH + 1] = {};
    GetTempPathA(sizeof path, path);
    return std::string(path);
  }());
  // Asked for directly, as this kind cannot be reached through a placeholder.
  EXPECT_EQ(QueryFolderSystemValue(FolderKind::ShellDesktop), ShellFolderPath(CSIDL_DESKTOP));
}

TEST(FolderResolver, OverridesTakeEffectAtOnceWithinAScan) {
  FolderOverrides overrides;
  // The resolver works on this very object, not on a copy: the changes made to it further down
  // have to show in later expansions. It must outlive the resolver.
  FolderResolver resolver(overrides);
  const std::string desktop = ShellFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
  const std::string templates = ShellFolderPath(CSIDL_TEMPLATES);
  // This expansion has to come before the overrides are set. Without it the test would not notice
  // a resolver that goes on using values it looked up earlier.
  EXPECT_EQ(resolver.Expand("%%cdf%%"), desktop);   // values looked up before the change

  overrides.SetFolderOverride(FolderKind::CommonDesktopdirectoryFolder, "Z:\\Desk\\");
  overrides.SetFolderOverride(FolderKind::TemplatesFolder, "Z:\\Templates");
  overrides.SetFolderOverride(FolderKind::WinTemp, "Z:\\Temp");
  // In the first case the override's own trailing backslash separates folder and file name. The
  // two long forms with "desktop" and "templates" keep the system's folder although their kinds
  // are overridden.
  struct Case { const char* text; std::string expanded; } cases[] = {
      {"%%cdf%%evil.exe", "Z:\\Desk\\evil.exe"},
      {"%%CommonDesktopdirectoryFolder%%\\evil.exe", desktop + "\\evil.exe"},
      {"%%tf%%\\evil.exe", "Z:\\Templates\\evil.exe"},
      {"%%TemplatesFolder%%\\evil.exe", templates + "\\evil.exe"},
      {"%%WinTemp%%\\a;%%wt%%\\b", "Z:\\Temp\\a;Z:\\Temp\\b"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolver.Expand(c.text), c.expanded) << c.text;

  overrides.ClearFolderOverrides();
  // Clearing has to take effect at once too, in the same resolver.
  EXPECT_EQ(resolver.Expand("%%cdf%%"), desktop);
  EXPECT_EQ(resolver.SystemFolderValue(FolderKind::WinTemp), TempWithoutBackslash());
}

TEST(FolderResolver, MissingRegistryValuesGiveEmptyFolders) {
  // A user without the shell-folder value: %%LocalAppdataFolder%% expands to nothing.
  Registry registry;
  // The leading backslash starts at the registry root, and false means the key is not created.
  // Nothing has been changed yet, so stopping here leaves the user's settings as they were.
  ASSERT_TRUE(registry.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", false));
  // Kept for writing back, because the test deletes a real setting of the prefix.
  const std::string saved = registry.ReadString("Local AppData");
  ASSERT_TRUE(registry.DeleteValue("Local AppData"));
  FolderOverrides overrides;
  FolderResolver resolver(overrides);
  // Stored first and compared only after the value has been written back, so a wrong result does
  // not leave the setting deleted.
  const std::string expanded = resolver.Expand("%%LocalAppdataFolder%%\\x");
  registry.WriteString("Local AppData", saved);
  // Taking the drive part of an empty path has to give an empty string, so only the text behind
  // the placeholder is left.
  EXPECT_EQ(expanded, "\\x");
}

}  // namespace
}  // namespace norvane
