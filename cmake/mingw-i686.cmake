# Cross-build for 32-bit Windows with MinGW-w64 (posix threads). Compiled only:
# this kernel cannot execute 32-bit code, so nothing of it runs here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NORVANE_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
