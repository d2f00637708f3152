// Process entry of norvane.exe: everything happens in RunApplication.
#include <windows.h>

#include "app/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return norvane::RunApplication(__argc, __argv);
}
