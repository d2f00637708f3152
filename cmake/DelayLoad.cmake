# Delay-loaded system libraries: the program loads such a library at its first
# call into it, not at start. Under Wine comdlg32 brings the printing system
# (cups, krb5, dbus and more) and crypt32 and wininet the TLS libraries (gnutls
# and its kin): over 6 MiB of working set that most runs never use.
#
# norvane_delay_load(<target> <dll> <function>@<argument bytes>...) links the
# target against an import library that dlltool makes for just those functions;
# the argument bytes name the 32-bit stdcall symbols. A function of such a
# library that is missing here is imported the usual way, and the library is
# loaded at start again: norvane_delay_load_system_libraries lists them all.
find_program(NORVANE_DLLTOOL ${NORVANE_TRIPLET}-dlltool REQUIRED)

function(norvane_delay_load target dll)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${dll}_delay.def)
  set(lib ${CMAKE_CURRENT_BINARY_DIR}/lib${dll}_delay.a)
  set(exports "")
  foreach(entry ${ARGN})
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      string(APPEND exports "${entry}\n")
    else()
      string(REGEX REPLACE "@.*" "" name "${entry}")
      string(APPEND exports "${name}\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${def} CONTENT "LIBRARY ${dll}.dll\nEXPORTS\n${exports}" @ONLY)
  set(killAt "")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(killAt --kill-at)   # the DLL exports the names without their @ suffix
  endif()
  add_custom_command(OUTPUT ${lib}
    COMMAND ${NORVANE_DLLTOOL} --input-def ${def} --output-delaylib ${lib} --dllname ${dll}.dll ${killAt}
    DEPENDS ${def}
    COMMENT "Delay-load import library for ${dll}.dll")
  add_custom_target(${target}_delay_${dll} DEPENDS ${lib})
  add_dependencies(${target} ${target}_delay_${dll})
  target_link_libraries(${target} PRIVATE ${lib})
endfunction()

# The program's delay-loaded libraries, and the loader's helper after them.
# tests/app/delay_loaded_imports_test.cpp calls every function listed here.
function(norvane_delay_load_system_libraries target)
  norvane_delay_load(${target} comdlg32 GetOpenFileNameA@4 GetSaveFileNameA@4)
  norvane_delay_load(${target} crypt32 CryptDecodeObjectEx@32 CryptImportPublicKeyInfo@16)
  norvane_delay_load(${target} wininet HttpOpenRequestA@32 HttpQueryInfoA@20 HttpSendRequestA@20 InternetCloseHandle@4
    InternetConnectA@32 InternetCrackUrlA@16 InternetOpenA@20 InternetReadFile@16 InternetSetOptionA@16)
  target_link_libraries(${target} PRIVATE delayimp)
endfunction()
