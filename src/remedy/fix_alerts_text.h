// The texts the fix composes from alerts and message texts, kept apart from the
// system calls so they can be tested anywhere.
#pragma once

#include <string>
#include <vector>

namespace norvane {

// Alerts whose name holds "lock:" (any case) came from name patterns or
// wildcard listings; their failures are reported as "Locked_Err;".
bool IsLockAlertName(const std::string& virusName);

// The row text of a cleaned file: the first "%f" of the pattern replaced by the
// seconds in fixed-point with two decimals. Only "%f" is replaced: the pattern
// comes from a language file, so it never reaches a printf-style formatter.
std::string CleanedRowText(const std::string& pattern, double seconds, char decimalSeparator = '.');

// The index of the infected-summary line of a file: the line whose part before
// the first "=" is "!Infected " + the lower-cased file name (case ignored);
// -1 when there is none.
int SummaryLineIndexOf(const std::vector<std::string>& lines, const std::string& path);

// The status word the fix appends to a summary line.
const char* SummaryStatusWord(bool cleaned, bool lockAlert);

}  // namespace norvane
