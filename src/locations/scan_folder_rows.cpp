/*
 * Ties the option rows to folder kinds, placeholders and overrides. The position in the
 * ScanFolderRows table is the row number used everywhere else: as the bit in a ScanFolderRowSet,
 * as the result of ScanFolderRowOfKind and as the argument of SetScanFolderOverride. Reordering
 * the table therefore changes the meaning of any row number held elsewhere.
 */
#include "locations/scan_folder_rows.h"

#include "base/path_text.h"
#include "locations/folder_placeholders.h"

namespace norvane {

const std::array<ScanFolderRow, kScanFolderRowCount>& ScanFolderRows() {
  using K = FolderKind;
  // The array size is fixed by kScanFolderRowCount. A row added here needs a higher count, and a
  // row removed without lowering it would leave an entry with a null placeholder at the end.
  static const std::array<ScanFolderRow, kScanFolderRowCount> rows = {{
      {"%%WinTemp%%", K::WinTemp},
      {"%%CommonFilesFolder%%", K::CommonFilesFolder},
      {"%%DesktopFolder%%", K::ShellDesktop},
      {"%%PersonalFolder%%", K::PersonalFolder},
      {"%%FavoritesFolder%%", K::FavoritesFolder},
      {"%%StartupFolder%%", K::StartupFolder},
      {"%%StartmenuFolder%%", K::StartmenuFolder},
      {"%%CommonStartmenuFolder%%", K::CommonStartmenuFolder},
      {"%%CommonProgramsFolder%%", K::CommonProgramsFolder},
      {"%%CommonStartupFolder%%", K::CommonStartupFolder},
      {"%%CommonDesktopdirectoryFolder%%", K::CommonDesktopdirectoryFolder},
      {"%%CommonAppdataFolder%%", K::CommonAppdataFolder},
      {"%%AppdataFolder%%", K::AppdataFolder},
      {"%%TemplatesFolder%%", K::TemplatesFolder},
      {"%%InternetCacheFolder%%", K::InternetCacheFolder},
      {"%%CookiesFolder%%", K::CookiesFolder},
      {"%%HistoryFolder%%", K::HistoryFolder},
      {"%%ProfileFolder%%", K::ProfileFolder},
      {"%%MyDocuments%%", K::MyDocuments},
      {"%%root%%", K::root},
      {"%%LocalAppdataFolder%%", K::LocalAppdataFolder},
  }};
  return rows;
}

int ScanFolderRowOfKind(FolderKind kind) {
  if (kind == FolderKind::DesktopFolder) kind = FolderKind::ShellDesktop;
  const auto& rows = ScanFolderRows();
  for (int row = 0; row < kScanFolderRowCount; ++row) {
    if (rows[row].kind == kind) return row;
  }
  return -1;
}

ScanFolderRowSet ScanFolderRowsNamedIn(const std::string& text) {
  ScanFolderRowSet named;
  // Every placeholder in the table starts with two percent signs, so plain text skips the search
  // through all steps.
  if (text.find("%%") == std::string::npos) return named;
  for (const PlaceholderStep& step : PlaceholderSteps()) {
    if (step.value == PlaceholderValue::UserName || text.find(step.placeholder) == std::string::npos) continue;
    // Several steps may lead to one row; they set the same bit. Text with "%%WinTemp%%" and
    // "%%root%%" gives bits 0 and 19.
    const int row = ScanFolderRowOfKind(step.kind);
    if (row >= 0) named.set(row);
  }
  return named;
}

void SetScanFolderOverride(FolderOverrides& overrides, int row, const std::string& path) {
  if (row < 0 || row >= kScanFolderRowCount) return;
  const FolderKind kind = ScanFolderRows()[row].kind;
  overrides.SetFolderOverride(kind, path);
  // Overrides are stored by kind, and the table holds just ShellDesktop, so the second kind has to
  // be set by hand.
  if (kind == FolderKind::ShellDesktop) overrides.SetFolderOverride(FolderKind::DesktopFolder, path);
}

namespace {

// "WinTemp, CommonFilesFolder, ..." for the message that refuses a name.
std::string RowNames() {
  std::string names;
  for (const ScanFolderRow& row : ScanFolderRows()) {
    const std::string placeholder = row.placeholder;
    if (!names.empty()) names += ", ";
    // Drops two percent signs at each end: "%%WinTemp%%" has 11 characters, and 7 are kept from
    // position 2.
    names += placeholder.substr(2, placeholder.size() - 4);
  }
  return names;
}

}  // namespace

// For "WinTemp,root" the first comma is at 7, so "WinTemp" sets bit 0, the search resumes at 8 and
// "root" sets bit 19. Names are not trimmed, and a repeated name changes nothing. On failure rows
// still holds the names accepted before the bad one, so callers should use it after true alone.
bool ParseScanFolderRowList(const std::string& list, ScanFolderRowSet& rows, std::string& error) {
  rows.reset();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int found = -1;
    for (int row = 0; row < kScanFolderRowCount && found < 0; ++row) {
      if (EqualsIgnoringCase("%%" + name + "%%", ScanFolderRows()[row].placeholder)) found = row;
    }
    if (found < 0) {
      error = "unknown folder row \"" + name + "\" (rows, comma-separated: " + RowNames() + ")";
      return false;
    }
    rows.set(found);
    if (comma == std::string::npos) return true;
    // After a trailing comma start equals the list's length, which substr accepts. The name is
    // then empty, matches no row and is refused.
    start = comma + 1;
  }
}

}  // namespace norvane
