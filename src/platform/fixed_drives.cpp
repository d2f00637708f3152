#include "platform/fixed_drives.h"

#include <windows.h>

namespace norvane {

std::vector<std::string> FixedDriveRoots() {
  // 255 characters hold 63 roots of four ("C:\" and its terminator).
  char buffer[255] = {};
  const DWORD length = GetLogicalDriveStringsA(sizeof buffer - 1, buffer);
  std::vector<std::string> roots;
  if (length == 0 || length >= sizeof buffer) return roots;
  for (const char* root = buffer; *root; root += lstrlenA(root) + 1)
    if (GetDriveTypeA(root) == DRIVE_FIXED) roots.emplace_back(root);
  return roots;
}

}  // namespace norvane
