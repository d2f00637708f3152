// Gives a planted file a last-write time of a chosen year, for the tests of
// the MS-DOS time rule (before 1980 and after 2107 the time does not fit).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace norvane {

inline void SetLastWriteYear(const std::string& path, int year) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = 6;
  st.wDay = 15;
  st.wHour = 12;
  FILETIME time = {};
  ASSERT_TRUE(SystemTimeToFileTime(&st, &time)) << year;
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time)) << path;
  CloseHandle(file);
}

}  // namespace norvane
