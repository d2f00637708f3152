// Process entry of norvane.exe: everything happens in RunApplication.
#include <windows.h>

#include <cstdlib>  // __argc and __argv; the 32-bit headers leave them out of windows.h

#include "app/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return norvane::RunApplication(__argc, __argv);
}
