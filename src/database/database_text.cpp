/*
 * Turns editable text into the strict CR LF form and back, and packs that form with bzip2.
 * DatabaseTextToPlain splits the text into lines, checks them all and only then writes bytes, so a
 * text that breaks the format gives a DatabaseTextError and no partial result. CompressPlain
 * checks nothing about the format and takes the bytes as they are.
 */
#include "database/database_text.h"

#include <bzlib.h>

#include "database/data_file.h"

namespace norvane {

DatabaseTextError::DatabaseTextError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message), line_(line) {}

namespace {

constexpr const char* kTerminatorLine = "_end";

}  // namespace

std::vector<std::string> SplitDataTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR LF pair ends one line, and the extra step over the CR keeps the LF from ending a
    // second, empty one. A lone CR falls through into the line, where DatabaseTextToPlain rejects
    // it.
    if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // "a\n" gives one line and "a\n\n" gives two, the second empty, so one final line end never
  // counts as a line of its own.
  if (!current.empty()) lines.push_back(current);
  return lines;
}

std::vector<std::uint8_t> DatabaseTextToPlain(const std::string& text) {
  const std::vector<std::string> lines = SplitDataTextLines(text);
  if (lines.empty()) throw DatabaseTextError(0, "the text is empty");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const std::string& line = lines[i];
    if (line.find('\r') != std::string::npos) throw DatabaseTextError(number, "stray carriage return");
    if (line.size() > kMaxLineChars) {
      throw DatabaseTextError(number, "line is " + std::to_string(line.size()) + " characters long; at most " +
                                          std::to_string(kMaxLineChars) + " are allowed");
    }
  }
  if (lines[0].size() != kHeaderBytes - 2) {
    throw DatabaseTextError(1, "the header line must be 33 characters long, it is " +
                                   std::to_string(lines[0].size()));
  }
  // The program takes any 4-character last line for the terminator, so a text
  // without one whose last record is 4 characters long would lose that record.
  if (lines.size() < 2 || lines.back() != kTerminatorLine) {
    throw DatabaseTextError(static_cast<int>(lines.size()), "the last line must be the terminator \"" +
                                                                std::string(kTerminatorLine) + "\"; it is \"" +
                                                                lines.back() + "\"");
  }
  std::vector<std::uint8_t> plain;
  for (const auto& line : lines) {
    plain.insert(plain.end(), line.begin(), line.end());
    plain.push_back('\r');
    plain.push_back('\n');
  }
  return plain;
}

std::string PlainToDatabaseText(const std::vector<std::uint8_t>& plain) {
  std::string text;
  text.reserve(plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // Only a CR directly before an LF is dropped; the LF itself is copied on the next step. A text
    // first given without a final line end comes back with one.
    if (plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') continue;
    text += static_cast<char>(plain[i]);
  }
  return text;
}

std::vector<std::uint8_t> CompressPlain(const std::vector<std::uint8_t>& plain) {
  // bzip2's documented worst case: 1% larger plus 600 bytes.
  unsigned int capacity = static_cast<unsigned int>(plain.size() + plain.size() / 100 + 600);
  std::vector<std::uint8_t> out(capacity);
  // capacity goes in as the room in out and comes back as the compressed length, which the resize
  // below trims to.
  const int rc = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &capacity,
                                          reinterpret_cast<char*>(const_cast<std::uint8_t*>(plain.data())),
                                          static_cast<unsigned int>(plain.size()), 9, 0, 0);
  if (rc != BZ_OK) throw DatabaseTextError(0, "bzip2 compression failed (" + std::to_string(rc) + ")");
  out.resize(capacity);
  return out;
}

}  // namespace norvane
