// "Quarantine.info": the index of the quarantine as plain ANSI text, lines
// ended by CR LF, five lines per entry in field order, no header, no count.
// An empty index is an empty file.
#pragma once

#include <string>
#include <vector>

namespace norvane {

// One index entry (the name is the historical one; it is not a list).
struct TQFileList {
  std::string OriginalPath;  // where the file came from; the key, letter case ignored
  std::string StoredPath;    // the coded copy in the quarantine folder
  std::string TaskName;      // threat name, "Unknown" for files added by hand
  std::string AddedText;     // short date, ", ", long time
  std::string Md5;           // MD5 text of the stored bytes, empty for files added by hand

  bool operator==(const TQFileList& other) const {
    return OriginalPath == other.OriginalPath && StoredPath == other.StoredPath && TaskName == other.TaskName &&
           AddedText == other.AddedText && Md5 == other.Md5;
  }
};

using QuarantineEntries = std::vector<TQFileList>;

// Every group of five lines gives an entry; lines missing at the end of the
// text read as empty, so a final short group still gives one. A line ends at
// LF and drops one CR at its end; the text after the last LF, if any,
// is a last line.
QuarantineEntries ParseQuarantineIndex(const std::string& text);

std::string FormatQuarantineIndex(const QuarantineEntries& entries);

}  // namespace norvane
