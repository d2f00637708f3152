/*
 * Loads the program's icons at a requested size from the executable's resources.
 */
#include "ui/program_icon.h"

namespace norvane::ui {
namespace {

HICON LoadShared(const char* resource, int size) {
  HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), resource, IMAGE_ICON, size, size, LR_SHARED);
  // A null module means the system's own icons, used when the executable lacks the named one.
  if (!icon) icon = LoadImageA(nullptr, MAKEINTRESOURCEA(32512) /* IDI_APPLICATION */, IMAGE_ICON, size, size, LR_SHARED);
  return static_cast<HICON>(icon);
}

}  // namespace

HICON ProgramIcon(int size) { return LoadShared(kProgramIconResource, size); }
HICON ProgramPicture(int size) { return LoadShared(kProgramPictureResource, size); }

}  // namespace norvane::ui
