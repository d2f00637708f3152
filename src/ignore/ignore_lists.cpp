/*
 * Turns the text of the two ignore files into entries and back. A load reads the whole file and
 * hands it to ReadList, which takes the count and then calls an entry reader that draws fields
 * from one FieldReader in sequence. A save refuses a list the format cannot hold, builds the
 * complete text in memory and passes it to WriteList. Fields carry no names in the file, so the
 * entry readers and the text builders must use the same order; changing one side alone shifts the
 * meaning of the fields after it.
 */
#include "ignore/ignore_lists.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/atomic_file.h"

namespace norvane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Reads the lists' fields from the text the way the files were always read:
// numbers may stand after blank lines, texts are whole lines.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }

  // The rest of the current line, and the reader moves past its line end.
  std::string Line() {
    const std::size_t start = at_;
    while (!AtEnd() && !IsLineEnd(text_[at_])) ++at_;
    std::string line(text_.substr(start, at_ - start));
    SkipLineEnd();
    return line;
  }

  // Nothing when the first item is not a decimal 32-bit integer.
  std::optional<std::int32_t> Number() {
    while (!AtEnd() && (IsBlank(text_[at_]) || IsLineEnd(text_[at_]))) ++at_;
    // An empty file gets its count here as 0, so it loads as an empty list and not as a failure.
    if (AtEnd()) return 0;
    const std::size_t start = at_;
    while (!AtEnd() && !IsBlank(text_[at_]) && !IsLineEnd(text_[at_])) ++at_;
    const std::optional<std::int32_t> value = ParseDecimal(text_.substr(start, at_ - start));
    // Leaves the reader at the start of the next line, where Line and Flag expect it. Without
    // this, a text field after a number would read the leftover line end and come out empty.
    if (value) Line();   // the rest of the line is not looked at
    return value;
  }

  // True or false for a line of exactly "1" or "0"; otherwise previous.
  bool Flag(bool previous) {
    const std::string line = Line();
    if (line == "1") return true;
    if (line == "0") return false;
    return previous;
  }

 private:
  void SkipLineEnd() {
    // Takes at most one CR and one LF. Skipping a run of them would swallow empty text fields and
    // pull later fields up: in "\r\nabc" the first line is empty and the second is "abc".
    if (!AtEnd() && text_[at_] == '\r') ++at_;
    if (!AtEnd() && text_[at_] == '\n') ++at_;
  }

  static std::optional<std::int32_t> ParseDecimal(std::string_view item) {
    bool negative = false;
    if (!item.empty() && (item.front() == '+' || item.front() == '-')) {
      negative = item.front() == '-';
      item.remove_prefix(1);
    }
    if (item.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : item) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
      // 2147483648 passes here because a minus sign may still make it the lowest 32-bit value;
      // without the sign it is turned away below. Testing after each digit also keeps a long run
      // of digits from overflowing the 64-bit value.
      if (value > INT32_MAX + std::int64_t{1}) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// Lines of the text, counting a last line without its line end.
std::size_t LineCount(std::string_view text) {
  std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

// Reads the count, then entries with readEntry (which answers false for a
// field number that is not a number). See ReadFileIgnoreList.
template <typename Entry, typename ReadEntry>
bool ReadList(std::string_view text, std::vector<Entry>& entries, ReadEntry readEntry) {
  FieldReader reader(text);
  const std::optional<std::int32_t> count = reader.Number();
  if (!count) return false;
  entries.clear();
  // A negative count becomes 0 before the conversion to an unsigned type, where it would turn into
  // a huge number. With a count of 5000000 in a file list of 9 lines the bound is 9: one entry
  // from the file, then 8 with empty texts and zero numbers.
  const std::size_t bound = std::min<std::size_t>(std::max<std::int32_t>(*count, 0), LineCount(text));
  Entry previous;
  for (std::size_t k = 0; k < bound; ++k) {
    Entry entry;
    if (!readEntry(reader, previous, entry)) return false;
    entries.push_back(entry);
    previous = entry;
  }
  return true;
}

bool ReadFileEntry(FieldReader& reader, const TFileIgnoreList& previous, TFileIgnoreList& entry) {
  entry.EntryKind = reader.Line();
  entry.IgnoredPath = reader.Line();
  entry.Text3 = reader.Line();
  entry.Text4 = reader.Line();
  const auto number1 = reader.Number();
  if (!number1) return false;
  entry.Number1 = *number1;
  const auto number2 = reader.Number();
  if (!number2) return false;
  entry.Number2 = *number2;
  entry.Flag1 = reader.Flag(previous.Flag1);
  entry.Flag2 = reader.Flag(previous.Flag2);
  return true;
}

bool ReadRegEntry(FieldReader& reader, const TRegIgnoreList& previous, TRegIgnoreList& entry) {
  const auto root = reader.Number();
  if (!root) return false;
  entry.RootKeyCode = *root;
  entry.KeyPath = reader.Line();
  entry.ValueName = reader.Line();
  entry.Information = reader.Line();
  entry.ValueData = reader.Line();
  entry.IsNewValue = reader.Flag(previous.IsNewValue);
  return true;
}

std::string Lines(std::initializer_list<std::string> fields) {
  std::string text;
  // The last field gets its line end too, so a saved file list of n entries has 1 + 8n lines and
  // the bound in ReadList does not cut it short.
  for (const std::string& field : fields) text += field + "\r\n";
  return text;
}

std::string FlagText(bool flag) { return flag ? "1" : "0"; }

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The path with ".fil" in place of its extension (or added when it has none).
std::string WithFilExtension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("\\/");
  // A dot in a folder name does not count: "C:\a.b\list" becomes "C:\a.b\list.fil", not
  // "C:\a.fil". Loads open the path as given, so a caller that wants to read back what it saved
  // passes a path ending in ".fil".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + ".fil";
}

bool WriteList(const std::string& path, const std::string& text) {
  try {
    WriteFileAtomically(WithFilExtension(path), text);
    return true;
  } catch (const AtomicWriteError&) {
    return false;
  }
}

template <typename Entry>
bool RemoveAt(std::vector<Entry>& entries, int position) {
  if (position < 0 || position >= static_cast<int>(entries.size())) return false;
  // Later entries move down one position, so removing several by position has to go from the
  // highest to the lowest.
  entries.erase(entries.begin() + position);
  return true;
}

}  // namespace

TFileIgnoreList FolderIgnoreEntry(const std::string& folder) {
  TFileIgnoreList entry;
  entry.EntryKind = kFolderEntryKind;
  // IsIgnoredFile recognises a folder by this ";" and does not look at EntryKind. Without it the
  // entry would match the folder's own path but nothing inside it.
  entry.IgnoredPath = folder + ";";
  entry.Flag2 = true;
  return entry;
}

bool ReadFileIgnoreList(std::string_view text, std::vector<TFileIgnoreList>& entries) {
  return ReadList(text, entries, ReadFileEntry);
}

bool ReadRegIgnoreList(std::string_view text, std::vector<TRegIgnoreList>& entries) {
  return ReadList(text, entries, ReadRegEntry);
}

std::string FileIgnoreListText(const std::vector<TFileIgnoreList>& entries) {
  std::string text = Lines({std::to_string(entries.size())});
  for (const TFileIgnoreList& e : entries) {
    text += Lines({e.EntryKind, e.IgnoredPath, e.Text3, e.Text4, std::to_string(e.Number1), std::to_string(e.Number2),
                   FlagText(e.Flag1), FlagText(e.Flag2)});
  }
  return text;
}

std::string RegIgnoreListText(const std::vector<TRegIgnoreList>& entries) {
  std::string text = Lines({std::to_string(entries.size())});
  for (const TRegIgnoreList& e : entries) {
    text += Lines({std::to_string(e.RootKeyCode), e.KeyPath, e.ValueName, e.Information, e.ValueData,
                   FlagText(e.IsNewValue)});
  }
  return text;
}

bool IsStorable(const TFileIgnoreList& e) {
  return !HasLineBreak(e.EntryKind) && !HasLineBreak(e.IgnoredPath) && !HasLineBreak(e.Text3) &&
         !HasLineBreak(e.Text4);
}

bool IsStorable(const TRegIgnoreList& e) {
  return !HasLineBreak(e.KeyPath) && !HasLineBreak(e.ValueName) && !HasLineBreak(e.Information) &&
         !HasLineBreak(e.ValueData);
}

bool IgnoreLists::RemoveFileIgnoreEntry(int position) { return RemoveAt(files_, position); }
bool IgnoreLists::RemoveRegIgnoreEntry(int position) { return RemoveAt(registry_, position); }

bool IgnoreLists::LoadFileIgnoreList(const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  // Reads straight into files_, so false can also mean that a bad field stopped the load midway
  // and the list now holds just the entries before it.
  return text && ReadFileIgnoreList(*text, files_);
}

bool IgnoreLists::LoadRegIgnoreList(const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  return text && ReadRegIgnoreList(*text, registry_);
}

bool IgnoreLists::SaveFileIgnoreList(const std::string& path) const {
  // The whole list is checked before anything is written, so one unstorable entry leaves the file
  // on disk untouched.
  for (const TFileIgnoreList& e : files_)
    if (!IsStorable(e)) return false;
  return WriteList(path, FileIgnoreListText(files_));
}

bool IgnoreLists::SaveRegIgnoreList(const std::string& path) const {
  for (const TRegIgnoreList& e : registry_)
    if (!IsStorable(e)) return false;
  return WriteList(path, RegIgnoreListText(registry_));
}

}  // namespace norvane
