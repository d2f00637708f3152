// The layout every database and update text must have before the program takes
// it: a 33-character header line first, a 4-character terminator line last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

// Empty when the plain text has that layout; otherwise what is wrong with it.
std::string DatabaseLayoutProblem(const std::vector<std::uint8_t>& text);

// The same for a decoded partial update, which must also be plain text: a
// compressed update would be spliced into the database as it stands.
std::string UpdateProblem(const std::vector<std::uint8_t>& update);

}  // namespace norvane
