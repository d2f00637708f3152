#include "database/threat_record.h"

#include "database/data_file.h"
#include "base/path_text.h"

namespace norvane {

namespace {

const char kEndOfDatabase[] = "_end";
const char kNoProcessLookupMark[] = "/0/";
const char kMd5OnlyMark[] = "::";
const char kDefaultNamePrefix[] = "Sys32.";

// "Sys32." and the text before the file part's last dot, reduced to its last
// path component; without any dot, the whole file part, subfolders included.
std::string DefaultVirusName(std::string_view filePart) {
  const std::size_t dot = filePart.rfind('.');
  if (dot == std::string_view::npos) return kDefaultNamePrefix + std::string(filePart);
  const std::string_view beforeDot = filePart.substr(0, dot);
  const std::size_t slash = beforeDot.rfind('\\');
  return kDefaultNamePrefix + std::string(slash == std::string_view::npos ? beforeDot : beforeDot.substr(slash + 1));
}

std::string Expanded(const PlaceholderExpander& expand, const std::string& text) {
  return expand ? expand(text) : text;
}

bool BeginsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view WithoutTrailingSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

TsVirName ParseRecordLine(std::string_view line, const std::string& root, const PlaceholderExpander& expand) {
  return ExpandRecord(ParseRecordLineAsWritten(line, root), expand);
}

TsVirName ExpandRecord(TsVirName record, const PlaceholderExpander& expand) {
  // MD5-only records name no place: nothing to expand.
  if (record.Folder.empty() && record.FilePart.empty()) return record;
  record.Folder = Expanded(expand, record.Folder);
  record.FilePart = Expanded(expand, record.FilePart);
  return record;
}

// Parsed from views into the line: each field is copied once, into the record.
TsVirName ParseRecordLineAsWritten(std::string_view line, const std::string& root) {
  TsVirName record;
  record.Folder.assign(WithoutTrailingSpaces(root));
  std::string_view rest = line;

  if (BeginsWith(rest, "/")) {
    rest.remove_prefix(1);
    const std::size_t slash = rest.find('/');
    if (slash != std::string_view::npos) {
      record.Md5.assign(rest.substr(0, slash));
      rest.remove_prefix(slash + 1);
    }
    if (record.Md5 == "0") record.Md5.clear();
  }

  const std::size_t open = rest.find('[');
  const std::size_t close = rest.find(']');
  if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
    record.VirusName.assign(rest.substr(open + 1, close - open - 1));
  }

  if (rest.find(kMd5OnlyMark) != std::string_view::npos) {
    record.Folder.clear();
    return record;
  }

  const std::size_t colon = rest.find(':');
  const std::string_view filePart = WithoutTrailingSpaces(colon == std::string_view::npos ? rest : rest.substr(colon + 1));

  const bool isFolder = filePart.empty() || filePart.back() == '\\';
  std::string_view nameSource = filePart;
  if (isFolder) {
    // "Sub\Dir\\" names root\Sub\Dir; a single trailing backslash names the root.
    if (!record.Folder.empty() && record.Folder.back() != '\\') record.Folder += '\\';
    const std::size_t doubled = filePart.find("\\\\");
    const std::string_view named = doubled == std::string_view::npos ? std::string_view() : filePart.substr(0, doubled);
    record.Folder.append(named);
    const std::size_t slash = named.rfind('\\');
    nameSource = slash == std::string_view::npos ? named : named.substr(slash + 1);
  }

  if (record.VirusName.empty()) record.VirusName = DefaultVirusName(nameSource);
  if (!isFolder) record.FilePart.assign(filePart);
  return record;
}

ThreatRecordReader::ThreatRecordReader(DatabaseStream& stream, SystemFolders folders, PlaceholderExpander expand)
    : stream_(stream), folders_(std::move(folders)), expand_(std::move(expand)) {
  stream_.position = 0;
  std::string_view header;
  ReadLine(header);
}

// A line of the text itself reading "_end" ends it as the end of the stream does.
bool ThreatRecordReader::ReadLine(std::string_view& line) {
  int skipped = 0;
  const bool read = ReadDbLineView(stream_, line, &skipped);
  lineNumber_ += 1 + skipped;
  return read && line != kEndOfDatabase;
}

// A marker sets the root and consumes its line. A database that ends right
// after a marker ends there: "_end" is never parsed as a record.
bool ThreatRecordReader::ApplyMarker(std::string_view marker, const std::string& folder, std::string_view& line,
                                     bool& atEnd) {
  if (atEnd || !BeginsWith(line, marker)) return false;
  root_.assign(folder).append(line.substr(marker.size()));
  atEnd = !ReadLine(line);
  return true;
}

bool ThreatRecordReader::Next(ThreatRecord& record) {
  std::string_view line;
  if (!ReadLine(line)) return false;
  bool atEnd = false;

  // Each marker is tested once, in this fixed order; a marker that comes after
  // a later one is an ordinary record line.
  if (BeginsWith(line, "[Start]")) {
    root_.clear();
    atEnd = !ReadLine(line);
  }
  ApplyMarker("[Win32Root]", folders_.windows, line, atEnd);
  ApplyMarker("[System32Root]", folders_.system, line, atEnd);
  ApplyMarker("[ProgramFiles32Root]", folders_.programFiles, line, atEnd);
  if (atEnd) return false;

  record.processLookup = line.find(kNoProcessLookupMark) == std::string_view::npos;
  std::string unmarked;
  if (!record.processLookup) {
    unmarked = RemoveAll(std::string(line), kNoProcessLookupMark);
    line = unmarked;
  }
  TsVirName written = ParseRecordLineAsWritten(line, root_);
  record.writtenFolder = written.Folder;
  record.writtenFilePart = written.FilePart;
  record.record = ExpandRecord(std::move(written), expand_);
  record.lineNumber = lineNumber_;
  ++recordCount_;
  return true;
}

}  // namespace norvane
