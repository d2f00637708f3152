enable_testing()

# norvane_test(NAME SOURCES... [LIBS lib...] [WINDOWS_ONLY])
# One GoogleTest program per area. Portable tests build natively and for Windows;
# WINDOWS_ONLY ones only for Windows. ctest runs Windows programs through
# scripts/wine-run (the toolchain's emulator), with the bin folder as working folder.
function(norvane_test name)
  cmake_parse_arguments(T "WINDOWS_ONLY" "" "LIBS" ${ARGN})
  if(T_WINDOWS_ONLY AND NOT WIN32)
    return()
  endif()
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE NORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "NORVANE_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# Test programs that create windows get the program's manifest, so they run with the
# same common controls (version 6) as norvane.exe.
function(norvane_use_manifest target)
  set(rc ${CMAKE_BINARY_DIR}/norvane_manifest.rc)
  if(NOT EXISTS ${rc})
    file(WRITE ${rc} "#include <windows.h>\nCREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${CMAKE_SOURCE_DIR}/src/app/norvane.manifest\"\n")
  endif()
  target_sources(${target} PRIVATE ${rc})
endfunction()

# Tests that write to the real autostart keys of their build's one Wine prefix
# (Run, RunServices and their twins) take turns: one of them empties those keys
# for its run while another plants values there for the fix to remove.
function(norvane_autostart_registry_tests)
  if(WIN32)
    set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK autostart_registry)
  endif()
endfunction()
