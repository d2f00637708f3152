/*
 * Stateless string helpers for the fix: they format a cleaned row, find a file's summary line and
 * pick the word appended to it.
 */
#include "remedy/fix_alerts_text.h"

#include <cmath>
#include <cstdio>

#include "base/path_text.h"

namespace norvane {

bool IsLockAlertName(const std::string& virusName) { return ContainsIgnoringCase(virusName, "lock:"); }

std::string CleanedRowText(const std::string& pattern, double seconds, char decimalSeparator) {
  const std::size_t at = pattern.find("%f");
  if (at == std::string::npos) return pattern;
  // Infinity or NaN would print as a word, so it is shown as zero.
  if (!std::isfinite(seconds)) seconds = 0;
  char number[64];
  std::snprintf(number, sizeof number, "%.2f", seconds);
  std::string text = number;
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text[point] = decimalSeparator;
  // With a comma as separator, 1.5 seconds turn "Done %fs" into "Done 1,50s".
  return pattern.substr(0, at) + text + pattern.substr(at + 2);
}

int SummaryLineIndexOf(const std::vector<std::string>& lines, const std::string& path) {
  const std::string wanted = "!Infected " + ToLowerAscii(FileNameOf(path));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // A line without "=" is compared whole; the first match wins when files share a name.
    if (EqualsIgnoringCase(line.substr(0, line.find('=')), wanted)) return static_cast<int>(i);
  }
  return -1;
}

const char* SummaryStatusWord(bool cleaned, bool lockAlert) {
  if (cleaned) return "Ok;";
  return lockAlert ? "Locked_Err;" : "Err;";
}

}  // namespace norvane
