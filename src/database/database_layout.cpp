/*
 * Decides whether a plain text may be taken as a database or update by looking at its two ends
 * only: the header bytes at the front, then the terminator bytes at the back. The record lines
 * between them are not looked at, and the first problem found is the one returned.
 */
#include "database/database_layout.h"

#include <algorithm>

#include "database/bzip2_payload.h"
#include "database/data_file.h"

namespace norvane {
namespace {

// Whether [from, to) holds line characters only.
bool NoLineEnds(const std::vector<std::uint8_t>& text, std::size_t from, std::size_t to) {
  return std::none_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to),
                      [](std::uint8_t c) { return c == '\r' || c == '\n'; });
}

bool EndsLineAt(const std::vector<std::uint8_t>& text, std::size_t at) {
  return text[at] == '\r' && text[at + 1] == '\n';
}

}  // namespace

std::string DatabaseLayoutProblem(const std::vector<std::uint8_t>& text) {
  const std::size_t headerChars = kHeaderBytes - 2;
  if (text.size() < kHeaderBytes || !NoLineEnds(text, 0, headerChars) || !EndsLineAt(text, headerChars)) {
    return "its first line is not a header of " + std::to_string(headerChars) + " characters";
  }
  const std::size_t terminatorChars = kTerminatorBytes - 2;
  // Texts under 35 bytes have already returned, so this cannot wrap below zero. For the smallest
  // accepted text, 41 bytes, it gives 35, and the byte before it is the header's own LF.
  const std::size_t terminator = text.size() - kTerminatorBytes;
  if (text.size() < kHeaderBytes + kTerminatorBytes || text[terminator - 1] != '\n' ||
      !NoLineEnds(text, terminator, terminator + terminatorChars) || !EndsLineAt(text, text.size() - 2)) {
    return "its last line is not a terminator line of " + std::to_string(terminatorChars) + " characters";
  }
  return {};
}

std::string UpdateProblem(const std::vector<std::uint8_t>& update) {
  if (IsBzip2Stream(update)) return "it is compressed, and updates are plain text";
  return DatabaseLayoutProblem(update);
}

}  // namespace norvane
