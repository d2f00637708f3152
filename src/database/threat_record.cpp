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
std::string DefaultVirusName(const std::string& filePart) {
  const std::size_t dot = filePart.rfind('.');
  if (dot == std::string::npos) return kDefaultNamePrefix + filePart;
  return kDefaultNamePrefix + FileNameOf(filePart.substr(0, dot));
}

std::string Expanded(const PlaceholderExpander& expand, const std::string& text) {
  return expand ? expand(text) : text;
}

}  // namespace

TsVirName ParseRecordLine(const std::string& line, const std::string& root, const PlaceholderExpander& expand) {
  return ExpandRecord(ParseRecordLineAsWritten(line, root), expand);
}

TsVirName ExpandRecord(TsVirName record, const PlaceholderExpander& expand) {
  // MD5-only records name no place: nothing to expand.
  if (record.Folder.empty() && record.FilePart.empty()) return record;
  record.Folder = Expanded(expand, record.Folder);
  record.FilePart = Expanded(expand, record.FilePart);
  return record;
}

TsVirName ParseRecordLineAsWritten(const std::string& line, const std::string& root) {
  TsVirName record;
  record.Folder = TrimTrailingSpaces(root);
  std::string rest = line;

  if (StartsWith(rest, "/")) {
    rest.erase(0, 1);
    const std::size_t slash = rest.find('/');
    if (slash != std::string::npos) {
      record.Md5 = rest.substr(0, slash);
      rest.erase(0, slash + 1);
    }
    if (record.Md5 == "0") record.Md5.clear();
  }

  const std::size_t open = rest.find('[');
  const std::size_t close = rest.find(']');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    record.VirusName = rest.substr(open + 1, close - open - 1);
  }

  if (rest.find(kMd5OnlyMark) != std::string::npos) {
    record.Folder.clear();
    return record;
  }

  const std::size_t colon = rest.find(':');
  std::string filePart = TrimTrailingSpaces(colon == std::string::npos ? rest : rest.substr(colon + 1));

  const bool isFolder = filePart.empty() || filePart.back() == '\\';
  if (isFolder) {
    // "Sub\Dir\\" names root\Sub\Dir; a single trailing backslash names the root.
    if (!record.Folder.empty() && record.Folder.back() != '\\') record.Folder += '\\';
    const std::size_t doubled = filePart.find("\\\\");
    const std::string named = doubled == std::string::npos ? std::string() : filePart.substr(0, doubled);
    record.Folder += named;
    filePart = FileNameOf(named);
  }

  if (record.VirusName.empty()) record.VirusName = DefaultVirusName(filePart);
  if (isFolder) filePart.clear();
  record.FilePart = filePart;
  return record;
}

ThreatRecordReader::ThreatRecordReader(DatabaseStream& stream, SystemFolders folders, PlaceholderExpander expand)
    : stream_(stream), folders_(std::move(folders)), expand_(std::move(expand)) {
  stream_.position = 0;
  std::string header;
  ReadLine(header);
}

bool ThreatRecordReader::ReadLine(std::string& line) {
  int skipped = 0;
  line = ReadDbLine(stream_, &skipped);
  lineNumber_ += 1 + skipped;
  return line != kEndOfDatabase;
}

// A marker sets the root and consumes its line. A database that ends right
// after a marker ends there: "_end" is never parsed as a record.
bool ThreatRecordReader::ApplyMarker(const char* marker, const std::string& folder, std::string& line,
                                     bool& atEnd) {
  if (atEnd || !StartsWith(line, marker)) return false;
  root_ = folder + line.substr(std::char_traits<char>::length(marker));
  atEnd = !ReadLine(line);
  return true;
}

bool ThreatRecordReader::Next(ThreatRecord& record) {
  std::string line;
  if (!ReadLine(line)) return false;
  bool atEnd = false;

  // Each marker is tested once, in this fixed order; a marker that comes after
  // a later one is an ordinary record line.
  if (StartsWith(line, "[Start]")) {
    root_.clear();
    atEnd = !ReadLine(line);
  }
  ApplyMarker("[Win32Root]", folders_.windows, line, atEnd);
  ApplyMarker("[System32Root]", folders_.system, line, atEnd);
  ApplyMarker("[ProgramFiles32Root]", folders_.programFiles, line, atEnd);
  if (atEnd) return false;

  record.processLookup = line.find(kNoProcessLookupMark) == std::string::npos;
  if (!record.processLookup) line = RemoveAll(line, kNoProcessLookupMark);
  TsVirName written = ParseRecordLineAsWritten(line, root_);
  record.writtenFolder = written.Folder;
  record.writtenFilePart = written.FilePart;
  record.record = ExpandRecord(std::move(written), expand_);
  record.lineNumber = lineNumber_;
  ++recordCount_;
  return true;
}

}  // namespace norvane
