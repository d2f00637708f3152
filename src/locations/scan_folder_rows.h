// The 21 rows of the Scan with Options window: the special folders a user may
// point elsewhere for the run, or leave out of a scan by unticking them. Each
// row shows one long placeholder and is bound to one folder kind.
//
// A scan limited to some rows keeps a database record when every row its
// placeholders name is among them; short forms count as their row
// ("%%wt%%" is the "%%WinTemp%%" row), "%%user%%" names no row.
#pragma once

#include <array>
#include <bitset>
#include <string>

#include "locations/folder_kind.h"

namespace norvane {

inline constexpr int kScanFolderRowCount = 21;

struct ScanFolderRow {
  const char* placeholder;   // "%%WinTemp%%": the row's "System" column
  FolderKind kind;           // whose folder the "Folders" column shows
};

// In list order.
const std::array<ScanFolderRow, kScanFolderRowCount>& ScanFolderRows();

// Bit n stands for row n.
using ScanFolderRowSet = std::bitset<kScanFolderRowCount>;

// The row whose placeholders read this kind, or -1. The desktop row shows the
// shell's desktop (ShellDesktop), which no placeholder reads; "%%DesktopFolder%%"
// and "%%df%%" (DesktopFolder) count as that row, as a user who changes it expects.
int ScanFolderRowOfKind(FolderKind kind);

// The rows whose placeholders, long or short form, occur in the text, matched
// as expansion matches them (exact case).
ScanFolderRowSet ScanFolderRowsNamedIn(const std::string& text);

// Sets the row's override as typed. The desktop row's override also reaches
// "%%DesktopFolder%%" and "%%df%%".
void SetScanFolderOverride(FolderOverrides& overrides, int row, const std::string& path);

// Rows named by their long placeholder without the percent signs, ignoring
// case, comma-separated: "WinTemp,root". False, with a message naming the
// first unknown or empty name, for anything else.
bool ParseScanFolderRowList(const std::string& list, ScanFolderRowSet& rows, std::string& error);

}  // namespace norvane
