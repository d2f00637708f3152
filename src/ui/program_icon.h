// The program's own icon and picture, from the executable's resources: the
// shield that the shell, the task bar and the windows show, and the larger
// picture of the welcome and About pages. A program without them (a test
// program) gets the system's application icon.
#pragma once

#include <windows.h>

namespace norvane::ui {

inline constexpr const char* kProgramIconResource = "MAINICON";
inline constexpr const char* kProgramPictureResource = "PICTURE";

// Shared icons: the system keeps them for the process's life; never destroyed.
HICON ProgramIcon(int size);
HICON ProgramPicture(int size);

}  // namespace norvane::ui
