// The keyboard class's "UpperFilters" value: a multi-string whose first name is
// the class driver itself and whose further names are filter drivers stacked
// on top of it. The value is read into a blank-filled buffer of a fixed size.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace norvane {

inline constexpr std::size_t kUpperFiltersBufferSize = 260;

// The filter names listed for the user, trimmed: every name that follows a
// zero byte, up to the next zero byte or the buffer's end. Two zero bytes in a
// row end the walk. The first name (the class driver) is never listed, and a
// name that trims to nothing is no filter. data is the value as read (at most
// kUpperFiltersBufferSize bytes); the rest of the buffer counts as blanks.
std::vector<std::string> ListedUpperFilters(const std::string& data);

// The value's bytes with every listed filter named removedName (exact
// comparison) left out: the first name as stored, each remaining filter
// followed by a zero byte, and one more zero byte at the end.
std::string UpperFiltersWithout(const std::string& data, const std::string& removedName);

}  // namespace norvane
