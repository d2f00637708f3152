// The threat database's record lines and the section markers between them.
//
// After the header, each line is either a marker that sets the root folder of
// the records that follow, or a record: an optional "/" MD5 "/" prefix, an
// optional "[name]", a colon, then the file part (a file, a "Dir\\" folder, or
// "::" for a record found by its MD5 alone). A "/0/" anywhere turns off the
// running-program lookup for that record.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "database/database_stream.h"
#include "locations/system_folder_paths.h"

namespace norvane {

// One parsed database record.
struct TsVirName {
  std::string FilePart;   // after placeholder expansion; empty for folder and MD5-only records
  std::string VirusName;  // from the brackets, or the default "Sys32." name
  std::string Md5;        // from the prefix; empty when absent or "0"
  std::string Folder;     // the root, or the folder a folder record names; empty for MD5-only
};

// Folder placeholder expansion ("%%wt%%" and the rest). Injected so the parse
// stays free of the system and can be fuzzed.
using PlaceholderExpander = std::function<std::string(const std::string&)>;

// Parses one record line under the current root folder. Never fails: any line
// gives a record, possibly with empty fields. The expander may be empty (no
// expansion).
TsVirName ParseRecordLine(std::string_view line, const std::string& root, const PlaceholderExpander& expand);
// The same parse with the folder and file part left unexpanded.
TsVirName ParseRecordLineAsWritten(std::string_view line, const std::string& root);
// Expands the folder and file part of a record parsed as written.
TsVirName ExpandRecord(TsVirName record, const PlaceholderExpander& expand);

struct ThreatRecord {
  TsVirName record;
  bool processLookup = true;  // false for lines marked "/0/"
  int lineNumber = 0;         // in the database text; the header is line 1
  // The record's folder and file part as the database wrote them, before
  // placeholder expansion: which special folders a record names is read here,
  // since an expanded path no longer says. Empty for MD5-only records.
  std::string writtenFolder;
  std::string writtenFilePart;
};

// Walks the database stream record by record, from its first line after the
// header. The stream's position is shared: the reader rewinds it once, when made.
class ThreatRecordReader {
 public:
  // folders: the Windows, system and Program Files folders of the markers.
  ThreatRecordReader(DatabaseStream& stream, SystemFolders folders, PlaceholderExpander expand);

  // The next record, or false at the end of the database.
  bool Next(ThreatRecord& record);

  // How many record lines were handed out so far.
  int RecordCount() const { return recordCount_; }

 private:
  bool ReadLine(std::string_view& line);
  bool ApplyMarker(std::string_view marker, const std::string& folder, std::string_view& line, bool& atEnd);

  DatabaseStream& stream_;
  SystemFolders folders_;
  PlaceholderExpander expand_;
  std::string root_;
  int lineNumber_ = 0;
  int recordCount_ = 0;
};

}  // namespace norvane
