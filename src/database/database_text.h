// The editable text form of databases and updates, as their producers write it
// (LF or CR LF line ends), and its checks before it becomes a data file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace norvane {

// A text that breaks the format; line is 1-based (0 when no line is at fault).
class DatabaseTextError : public std::runtime_error {
 public:
  DatabaseTextError(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

// The lines of a text whose lines end with LF or CR LF; a last line without an
// end counts when it is not empty. A CR not followed by LF stays in its line.
std::vector<std::string> SplitDataTextLines(const std::string& text);

// Converts line ends to CR LF and checks the format: a 33-character header, no
// line over 254 characters, and "_end" as the last line.
// Returns the plain text of the data file.
std::vector<std::uint8_t> DatabaseTextToPlain(const std::string& text);

// The plain text back in LF form, as DatabaseTextToPlain took it.
std::string PlainToDatabaseText(const std::vector<std::uint8_t>& plain);

// bzip2-compresses the plain text (the form in which full databases are published).
std::vector<std::uint8_t> CompressPlain(const std::vector<std::uint8_t>& plain);

}  // namespace norvane
