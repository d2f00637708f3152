/*
 * Names the folder kinds and stores their override texts, both indexed by the enum's numeric
 * value, so the name table must keep the order of FolderKind.
 */
#include "locations/folder_kind.h"

namespace norvane {

const char* FolderKindName(FolderKind kind) {
  static const char* const kNames[kFolderKindCount] = {
      "WinTemp",          "CommonFilesFolder",     "ShellDesktop",        "PersonalFolder",
      "FavoritesFolder",  "StartupFolder",         "StartmenuFolder",     "DesktopFolder",
      "CommonStartmenuFolder", "CommonStartupFolder", "ProfileFolder",    "CommonProgramsFolder",
      "CommonDesktopdirectoryFolder", "CommonAppdataFolder", "AppdataFolder", "TemplatesFolder",
      "InternetCacheFolder", "CookiesFolder",      "HistoryFolder",       "MyDocuments",
      "root",             "LocalAppdataFolder",
  };
  const int index = static_cast<int>(kind);
  return index >= 0 && index < kFolderKindCount ? kNames[index] : "";
}

void FolderOverrides::SetFolderOverride(FolderKind kind, std::string path) {
  paths_[static_cast<int>(kind)] = std::move(path);
  // Counts up even when the same text is set again, so a changed number means that values may
  // differ, not that they do.
  ++generation_;
}

void FolderOverrides::ClearFolderOverrides() {
  for (std::string& path : paths_) path.clear();
  ++generation_;
}

}  // namespace norvane
