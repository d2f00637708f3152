// Data files and the threat database stream.
//
// A data file is the scrambled image of its payload, byte for byte. The payload
// is either one bzip2 stream (full databases as published) or the plain text
// (updates, language files, every database this program writes). Text lines end
// with CR LF; the last line of a database is a 4-character terminator.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_stream.h"
#include "database/scrambler.h"

namespace norvane {

class MessageTexts;

// A data file that cannot be read or written. The message names the file.
class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A data file that was read but is not a whole database: its compressed stream
// is cut short, corrupt or too large, or its text lacks the header line or the
// terminator line. It is treated as a missing database.
class DamagedDataFileError : public DataFileError {
 public:
  using DataFileError::DataFileError;
};

// Called between steps of long searches so a window stays responsive.
using PumpMessages = std::function<void()>;

inline constexpr std::size_t kHeaderBytes = 35;      // 33 characters, CR, LF
inline constexpr std::size_t kTerminatorBytes = 6;   // 4 characters, CR, LF
inline constexpr std::size_t kMaxLineChars = 254;

// The bytes of a file as they are on disk. Throws DataFileError, naming the
// file, when it cannot be opened or read.
std::vector<std::uint8_t> ReadDataFileBytes(const std::string& path);

// Decodes a data file image and, when it holds a bzip2 stream, decompresses it;
// content that is not bzip2 at all is taken as the plain text. A stream that is
// cut short, corrupt, followed by other bytes or larger than its bound throws
// DamagedDataFileError: a cut stream would give a plausible part of a database.
std::vector<std::uint8_t> DecodeDataFileImage(std::vector<std::uint8_t> image);

// Reads the whole database file into the stream (position 0). Throws
// DataFileError when the file cannot be read, and DamagedDataFileError when it is
// not a whole database (see above, and a header line and a terminator line);
// either way the stream is left as it was.
void LoadDataFile(DatabaseStream& stream, const std::string& path);

// The next line from the stream's position, or "_end" when the line's end is at
// or past the end of the stream (so the terminator line is never returned).
// A line over 254 characters is outside the format: it is skipped whole, and
// skippedLines, when given, grows by one for each line skipped, so that a
// reader can keep counting the lines of the text.
std::string ReadDbLine(DatabaseStream& stream, int* skippedLines = nullptr);
// The same line as a view into the stream's bytes, valid until the stream
// changes; false where ReadDbLine gives "_end" for the end of the stream.
bool ReadDbLineView(DatabaseStream& stream, std::string_view& line, int* skippedLines = nullptr);

// The first line, or errorText when there is none. The stream's read position
// stays where it was.
std::string ReadDbHeader(DatabaseStream& stream, const std::string& errorText);
std::string ReadDbHeader(DatabaseStream& stream, const MessageTexts& texts);

// Position just after the first case-insensitive match of pattern at or after
// start (-1 means 0), or -1 when there is none.
long long FindInStream(const std::string& pattern, const std::vector<std::uint8_t>& bytes, long long start,
                       const PumpMessages& pump = {});

// Applies a decoded partial update: its header replaces the database header and
// its body (ending with its own terminator) replaces the database terminator.
// Returns false, leaving the database unchanged, for an update that is not plain
// text with a 33-character header line and a terminator line, or a database too
// short to hold a header and a terminator.
bool MergeUpdate(DatabaseStream& database, const std::vector<std::uint8_t>& update,
                 const PumpMessages& pump = {});

// Reads, decodes and merges an update file. Throws DataFileError, naming what is
// wrong, when the file cannot be read or is not a valid update (a compressed one
// too); the database is then unchanged.
void MergeUpdateFile(DatabaseStream& database, const std::string& updatePath, const PumpMessages& pump = {});

// The plain-form data file image of the stream's whole content.
std::vector<std::uint8_t> EncodePlainDataFile(const std::vector<std::uint8_t>& text);

// Writes the stream as a plain-form data file at path, through a temporary file
// and an atomic replace: a failed write leaves the old file as it was.
void SaveDataFile(const DatabaseStream& stream, const std::string& path);

// Replaces "files.dat" in the program folder (ending with a backslash).
void SaveDatabaseFile(const DatabaseStream& stream, const std::string& programFolder);

}  // namespace norvane
