// The update list the maker's server publishes as "/updr2/list.htm", and the
// update serial that a database header line carries. Outside input: portable.
#pragma once

#include <optional>
#include <string>

namespace norvane {

inline constexpr const char* kUpdateListMark = "Norvane Pro";

struct UpdateList {
  std::string databaseHeader;        // line 2: the newest database's header line
  std::string programVersion;        // line 3: the newest program version text
  bool sendLogAllowed = false;       // line 5 is "1"
  long long oldestPartialSerial = 0; // line 6; 0 when empty or not a number
};

// Reads the first six lines (CR LF or LF ends; missing lines read as empty).
// Nothing when the text is empty or its first line is not exactly the mark.
std::optional<UpdateList> ReadUpdateList(const std::string& text);

// The number a text holds as a whole, or 0 when it is empty, negative, not a
// plain decimal number or too large for a serial.
long long DecimalOrZero(const std::string& text);

// The serial after ", Upd " in a header line: the text from the first ", Upd "
// on, without every ", Upd ", space and full stop, as a decimal number; 0 when
// the line has none or the rest is not a number ("..., Upd 1.234" gives 1234).
long long UpdateSerialOf(const std::string& headerLine);

// Whether a database at serial local can reach serial newest by partial updates,
// given the oldest serial the server still serves parts from.
bool UsesPartialSeries(long long local, long long newest, long long oldest);

}  // namespace norvane
