// The two ignore lists: files and folders to leave alone ("FileIgnoreL.fil")
// and registry values to leave alone ("RegIgnoreL.fil"), kept in the program
// folder. The store shows nothing; loads and saves answer true or false.
//
// Both files are ANSI text, one field a line, CR LF: the number of entries,
// then each entry's fields in file order (see the readers below). Texts are
// written as they are; numbers in decimal; flags as "1" or "0".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

inline constexpr const char* kFileIgnoreListName = "FileIgnoreL.fil";
inline constexpr const char* kRegIgnoreListName = "RegIgnoreL.fil";
// EntryKind of a folder entry; its IgnoredPath is the folder followed by ";".
inline constexpr const char* kFolderEntryKind = "Folder";

// One file or folder entry (one object per entry, despite the name). In the
// file: EntryKind, IgnoredPath, Text3, Text4, Number1, Number2, Flag1, Flag2.
struct TFileIgnoreList {
  std::string IgnoredPath;
  std::string EntryKind;
  std::string Text3;
  std::int32_t Number1 = 0;
  std::int32_t Number2 = 0;
  std::string Text4;
  bool Flag1 = false;
  bool Flag2 = false;
  bool operator==(const TFileIgnoreList& o) const {
    return IgnoredPath == o.IgnoredPath && EntryKind == o.EntryKind && Text3 == o.Text3 && Number1 == o.Number1 &&
           Number2 == o.Number2 && Text4 == o.Text4 && Flag1 == o.Flag1 && Flag2 == o.Flag2;
  }
};

// One registry value entry. In the file: RootKeyCode, KeyPath, ValueName,
// Information, ValueData, IsNewValue. Root codes are those of the startup
// registry baseline (0 HKEY_CLASSES_ROOT .. 4 HKEY_CURRENT_CONFIG).
struct TRegIgnoreList {
  std::int32_t RootKeyCode = 0;
  std::string KeyPath;
  std::string ValueName;
  std::string Information;
  std::string ValueData;
  bool IsNewValue = false;
  bool operator==(const TRegIgnoreList& o) const {
    return RootKeyCode == o.RootKeyCode && KeyPath == o.KeyPath && ValueName == o.ValueName &&
           Information == o.Information && ValueData == o.ValueData && IsNewValue == o.IsNewValue;
  }
};

// A folder entry as the window adds one: "Folder", folder + ";", flags 0 and 1.
TFileIgnoreList FolderIgnoreEntry(const std::string& folder);

// The readers of the two formats, over the file's whole text.
//
// A number is read by skipping blanks and line ends, taking the characters up
// to the next blank or line end as a signed decimal integer, and ignoring the
// rest of its line; at the end of the text it reads as 0. A text field is its
// whole line (empty at the end). A flag line reads true for exactly "1", false
// for exactly "0", and otherwise keeps the previous entry's flag.
//
// A count that is not a number leaves entries as they were and answers false.
// Otherwise entries are replaced by what is read: a field number that is not a
// number stops there (the entries read so far stay) and answers false; a text
// that ends early gives the missing entries empty texts, zero numbers and the
// flags before them, but never more entries than the text has lines, so a
// damaged count cannot make millions of them.
bool ReadFileIgnoreList(std::string_view text, std::vector<TFileIgnoreList>& entries);
bool ReadRegIgnoreList(std::string_view text, std::vector<TRegIgnoreList>& entries);

// The files' texts. Empty lists give "0" and CR LF.
std::string FileIgnoreListText(const std::vector<TFileIgnoreList>& entries);
std::string RegIgnoreListText(const std::vector<TRegIgnoreList>& entries);

// True when no text of the entry holds a line break, which the format cannot
// store: every later line of the file would shift.
bool IsStorable(const TFileIgnoreList& entry);
bool IsStorable(const TRegIgnoreList& entry);

class IgnoreLists {
 public:
  const std::vector<TFileIgnoreList>& FileIgnoreEntries() const { return files_; }
  const std::vector<TRegIgnoreList>& RegIgnoreEntries() const { return registry_; }

  void AddFileIgnoreEntry(TFileIgnoreList entry) { files_.push_back(std::move(entry)); }
  void AddRegIgnoreEntry(TRegIgnoreList entry) { registry_.push_back(std::move(entry)); }
  // False, removing nothing, for a position below 0 or past the end.
  bool RemoveFileIgnoreEntry(int position);
  bool RemoveRegIgnoreEntry(int position);
  void ClearFileIgnoreEntries() { files_.clear(); }
  void ClearRegIgnoreEntries() { registry_.clear(); }

  // A file that cannot be opened leaves the list unchanged and answers false.
  bool LoadFileIgnoreList(const std::string& path);
  bool LoadRegIgnoreList(const std::string& path);
  // The path's extension becomes ".fil". The list is written to a temporary
  // file that then replaces the old one, so a failed save keeps the old list
  // whole. A list with a text that holds a line break is not written: false.
  bool SaveFileIgnoreList(const std::string& path) const;
  bool SaveRegIgnoreList(const std::string& path) const;

 private:
  std::vector<TFileIgnoreList> files_;
  std::vector<TRegIgnoreList> registry_;
};

}  // namespace norvane
