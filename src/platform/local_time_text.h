// The current local time as the user's locale writes it, for the time stamps
// at the head of the scan, fix and quarantine log lines.
#pragma once

#include <string>

namespace norvane {

// The local time in the user's long time format; empty if the system fails.
std::string LongTimeText();
// The local date in the user's short date format (the report log's head); empty
// if the system fails.
std::string ShortDateText();

}  // namespace norvane
