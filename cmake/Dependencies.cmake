# bzip2 and libtomcrypt: cross-built by scripts/setup into build/deps/<triplet> for
# Windows, Debian's -dev packages natively. GoogleTest always from Debian's sources.
if(WIN32)
  set(NORVANE_DEPS_DIR ${CMAKE_SOURCE_DIR}/build/deps/${NORVANE_TRIPLET} CACHE PATH "cross-built libraries")
  foreach(lib bz2 tomcrypt)
    add_library(norvane_dep_${lib} STATIC IMPORTED GLOBAL)
    set_target_properties(norvane_dep_${lib} PROPERTIES
      IMPORTED_LOCATION ${NORVANE_DEPS_DIR}/lib/lib${lib}.a
      INTERFACE_INCLUDE_DIRECTORIES ${NORVANE_DEPS_DIR}/include)
  endforeach()
  if(NOT EXISTS ${NORVANE_DEPS_DIR}/lib/libtomcrypt.a)
    message(FATAL_ERROR "Cross-built libraries missing in ${NORVANE_DEPS_DIR}: run scripts/setup first")
  endif()
  # One self-contained executable per program: no MinGW runtime DLLs to ship.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
else()
  find_library(NORVANE_BZ2 bz2 REQUIRED)
  find_library(NORVANE_TOMCRYPT tomcrypt REQUIRED)
  add_library(norvane_dep_bz2 INTERFACE IMPORTED GLOBAL)
  target_link_libraries(norvane_dep_bz2 INTERFACE ${NORVANE_BZ2})
  add_library(norvane_dep_tomcrypt INTERFACE IMPORTED GLOBAL)
  target_link_libraries(norvane_dep_tomcrypt INTERFACE ${NORVANE_TOMCRYPT})
endif()

set(NORVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian package googletest)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${NORVANE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
