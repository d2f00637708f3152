/*
 * Turns data files on disk into the text a DatabaseStream holds, walks that text line by line,
 * merges updates into it and writes it back. Loading reads the whole file, decodes it in place,
 * decompresses it if it then opens as a bzip2 stream, and checks the layout before the stream
 * takes it. Line reads share one cursor, stream.position, and move it on. Saving encodes but does
 * not compress, so a saved file normally loads again without the decompression step. Loading and
 * saving report failure by exception, line reads by false or "_end".
 */
#include "database/data_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "base/message_texts.h"
#include "database/bzip2_payload.h"
#include "database/database_layout.h"
#include "platform/atomic_file.h"

namespace norvane {
namespace {

// One byte over the longest line, so the carriage return of a line of exactly kMaxLineChars still
// falls inside the window.
constexpr std::size_t kLineReadBytes = kMaxLineChars + 1;

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

std::vector<std::uint8_t> ReadDataFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw DataFileError("Cannot open file \"" + path + "\"");
  // One read of the whole size: a character at a time costs more than the
  // rest of a database load.
  const std::streamoff size = in.tellg();
  if (size < 0 || !in.seekg(0)) throw DataFileError("Cannot read file \"" + path + "\"");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and gives an empty vector; a read that comes up short fails the
  // stream and throws.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw DataFileError("Cannot read file \"" + path + "\"");
  return bytes;
}

std::vector<std::uint8_t> DecodeDataFileImage(std::vector<std::uint8_t> image) {
  DecodeBuffer(image.data(), image.size(), image.data(), DataFileKey, image.size());
  // The test needs the decoded bytes, since the encoding lies over the compressed payload.
  // Anything else passes on as plain text, unchecked here.
  if (!IsBzip2Stream(image)) return image;
  std::vector<std::uint8_t> text;
  const std::string problem = DecompressStream(image, DecompressedSizeLimit(image.size()), text);
  if (!problem.empty()) throw DamagedDataFileError(problem);
  return text;
}

void LoadDataFile(DatabaseStream& stream, const std::string& path) {
  std::vector<std::uint8_t> image = ReadDataFileBytes(path);
  std::vector<std::uint8_t> text;
  // The decoder sees only bytes, so the path joins its message here. ReadDataFileBytes stays
  // outside the try because its messages already name the file.
  try {
    text = DecodeDataFileImage(std::move(image));
  } catch (const DamagedDataFileError& e) {
    throw DamagedDataFileError(Quoted(path) + " is damaged: " + e.what());
  }
  const std::string problem = DatabaseLayoutProblem(text);
  if (!problem.empty()) throw DamagedDataFileError(Quoted(path) + " is damaged: " + problem);
  // Reached only after decoding and the layout check succeed, so a failed load leaves the stream's
  // earlier text in place.
  stream.Assign(std::move(text));
}

// The view points into stream.bytes and is good only until those bytes change. On false, line
// keeps its old value.
bool ReadDbLineView(DatabaseStream& stream, std::string_view& line, int* skippedLines) {
  const auto& bytes = stream.bytes;
  const char* text = reinterpret_cast<const char*>(bytes.data());
  // Each turn moves the position forward, so the loop ends on any input.
  while (stream.position < bytes.size()) {
    const std::size_t start = stream.position;
    const std::size_t window = std::min(kLineReadBytes, bytes.size() - start);
    const void* cr = std::memchr(text + start, '\r', window);
    if (cr == nullptr) {
      // No carriage return within a line's length: an over-long line, or a last
      // line without one. Skip past the next carriage return, if any.
      const std::size_t from = start + window;
      const void* next = std::memchr(text + from, '\r', bytes.size() - from);
      stream.position = next == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(next) - text) + 2;
      // A tail without any carriage return is passed over too, but not counted.
      if (skippedLines != nullptr && next != nullptr) ++*skippedLines;
      continue;
    }
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(cr) - text);
    stream.position = end + 2;
    // A line whose ending closes the data is not handed out. In "ab\r\ncd\r\n" the first call
    // gives "ab" and moves to 4; the second finds the carriage return at 6, moves to 8, which is
    // the size, and answers false.
    if (stream.position >= bytes.size()) return false;
    line = std::string_view(text + start, end - start);
    return true;
  }
  return false;
}

std::string ReadDbLine(DatabaseStream& stream, int* skippedLines) {
  std::string_view line;
  return ReadDbLineView(stream, line, skippedLines) ? std::string(line) : std::string("_end");
}

std::string ReadDbHeader(DatabaseStream& stream, const std::string& errorText) {
  if (stream.bytes.empty()) return errorText;
  // The window shows the header at every show and resize, also while a scan
  // reads records from this stream between handling messages: its place stays.
  const std::size_t readersPosition = stream.position;
  stream.position = 0;
  std::string header = ReadDbLine(stream);
  stream.position = readersPosition;
  return header;
}

std::string ReadDbHeader(DatabaseStream& stream, const MessageTexts& texts) {
  return ReadDbHeader(stream, texts[2]);
}

// Ignores letter case and answers the offset just past the match, or -1: "\r" in "ab\r\n" gives 3.
// pump runs once for each offset tried, so long searches keep handling messages.
long long FindInStream(const std::string& pattern, const std::vector<std::uint8_t>& bytes, long long start,
                       const PumpMessages& pump) {
  if (start < 0) start = 0;
  const std::size_t n = pattern.size();
  for (std::size_t at = static_cast<std::size_t>(start); at + n <= bytes.size(); ++at) {
    bool match = true;
    for (std::size_t i = 0; i < n && match; ++i) {
      match = std::tolower(static_cast<unsigned char>(bytes[at + i])) ==
              std::tolower(static_cast<unsigned char>(pattern[i]));
    }
    if (pump) pump();
    if (match) return static_cast<long long>(at + n);
  }
  return -1;
}

bool MergeUpdate(DatabaseStream& database, const std::vector<std::uint8_t>& update, const PumpMessages& pump) {
  if (!UpdateProblem(update).empty()) return false;
  if (database.bytes.size() < kHeaderBytes + kTerminatorBytes) return false;
  // The pump runs only during this search, before the database changes, so messages handled
  // meanwhile do not meet a half-merged text.
  const long long afterCr = FindInStream("\r", update, 0, pump);
  if (afterCr < 0) return false;
  const std::size_t bodyStart = static_cast<std::size_t>(afterCr) + 1;  // past the line feed

  auto& bytes = database.bytes;
  std::copy(update.begin(), update.begin() + kHeaderBytes, bytes.begin());
  // The old terminator goes so that the update's lines follow the last record directly; whatever
  // ends the update then ends the database.
  bytes.resize(bytes.size() - kTerminatorBytes);
  bytes.insert(bytes.end(), update.begin() + static_cast<std::ptrdiff_t>(bodyStart), update.end());
  // Line reads now answer the end until the position is set back.
  database.position = bytes.size();
  return true;
}

void MergeUpdateFile(DatabaseStream& database, const std::string& updatePath, const PumpMessages& pump) {
  std::vector<std::uint8_t> update = ReadDataFileBytes(updatePath);
  DecodeBuffer(update.data(), update.size(), update.data(), DataFileKey, update.size());
  // MergeUpdate repeats this check but answers only false; asking here first gives the error its
  // reason.
  const std::string problem = UpdateProblem(update);
  if (!problem.empty()) throw DataFileError(Quoted(updatePath) + " is not a valid database update: " + problem);
  if (!MergeUpdate(database, update, pump)) {
    throw DataFileError("the database is too short to take the update " + Quoted(updatePath));
  }
}

std::vector<std::uint8_t> EncodePlainDataFile(const std::vector<std::uint8_t>& text) {
  std::vector<std::uint8_t> image(text.size());
  EncodeBuffer(text.data(), text.size(), image.data(), DataFileKey, image.size());
  return image;
}

void SaveDataFile(const DatabaseStream& stream, const std::string& path) {
  const std::vector<std::uint8_t> image = EncodePlainDataFile(stream.bytes);
  try {
    WriteFileAtomically(path, image.data(), image.size());
  } catch (const AtomicWriteError& e) {
    throw DataFileError(e.what());
  }
}

void SaveDatabaseFile(const DatabaseStream& stream, const std::string& programFolder) {
  // The name is appended as is, so programFolder must bring its own trailing separator.
  SaveDataFile(stream, programFolder + "files.dat");
}

}  // namespace norvane
