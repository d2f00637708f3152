// The special folders that database paths name through placeholders, and the
// per-run table of user overrides for them (set from the Scan with Options
// window; never saved).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace norvane {

// The names are the long placeholder names without the percent signs, except
// ShellDesktop, which no placeholder reads (the options window shows it in its
// desktop row).
enum class FolderKind {
  WinTemp,
  CommonFilesFolder,
  ShellDesktop,
  PersonalFolder,
  FavoritesFolder,
  StartupFolder,
  StartmenuFolder,
  DesktopFolder,
  CommonStartmenuFolder,
  CommonStartupFolder,
  ProfileFolder,
  CommonProgramsFolder,
  CommonDesktopdirectoryFolder,
  CommonAppdataFolder,
  AppdataFolder,
  TemplatesFolder,
  InternetCacheFolder,
  CookiesFolder,
  HistoryFolder,
  MyDocuments,
  root,
  LocalAppdataFolder,
};
inline constexpr int kFolderKindCount = 22;

// "WinTemp", "CommonFilesFolder", ... as spelled above.
const char* FolderKindName(FolderKind kind);

// One text per folder kind; empty means no override. Every change counts up
// Generation(), so a cache of resolved values can tell that it is stale.
class FolderOverrides {
 public:
  // Stored exactly as given: no check, no trailing-backslash handling.
  void SetFolderOverride(FolderKind kind, std::string path);
  void ClearFolderOverrides();
  const std::string& Override(FolderKind kind) const { return paths_[static_cast<int>(kind)]; }
  std::uint64_t Generation() const { return generation_; }

 private:
  std::array<std::string, kFolderKindCount> paths_;
  std::uint64_t generation_ = 0;
};

}  // namespace norvane
