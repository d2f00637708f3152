/*
 * Converts between the index text and its entries, in both directions. Field and the list in
 * FormatQuarantineIndex must keep the same field order, or a saved index would read back with its
 * values swapped.
 */
#include "quarantine/quarantine_index.h"

namespace norvane {
namespace {

constexpr int kLinesPerEntry = 5;

std::string* Field(TQFileList& entry, int index) {
  switch (index) {
    case 0: return &entry.OriginalPath;
    case 1: return &entry.StoredPath;
    case 2: return &entry.TaskName;
    case 3: return &entry.AddedText;
    default: return &entry.Md5;
  }
}

}  // namespace

QuarantineEntries ParseQuarantineIndex(const std::string& text) {
  QuarantineEntries entries;
  int field = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    // A new entry begins with its first line, even an empty one. Seven lines give two entries, the
    // second with only OriginalPath and StoredPath filled.
    if (field == 0) entries.emplace_back();
    Field(entries.back(), field)->assign(text, start, end - start);
    field = (field + 1) % kLinesPerEntry;
    start = next;
  }
  return entries;
}

std::string FormatQuarantineIndex(const QuarantineEntries& entries) {
  std::string text;
  for (const auto& entry : entries) {
    for (const auto* line : {&entry.OriginalPath, &entry.StoredPath, &entry.TaskName, &entry.AddedText, &entry.Md5}) {
      text += *line;
      text += "\r\n";
    }
  }
  return text;
}

}  // namespace norvane
