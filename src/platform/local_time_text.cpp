/*
 * Formats the current local time and date; the null time argument means "now", and the null format
 * leaves the pattern to the user's locale.
 */
#include "platform/local_time_text.h"

#include <windows.h>

namespace norvane {

std::string LongTimeText() {
  char buffer[128] = {};
  const int length = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, buffer, sizeof buffer);
  return length > 0 ? std::string(buffer) : std::string();
}

std::string ShortDateText() {
  char buffer[128] = {};
  const int length = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buffer, sizeof buffer);
  return length > 0 ? std::string(buffer) : std::string();
}

}  // namespace norvane
