// The file presence test as a small interface, so that path normalisation and
// the process search can be run against the real disk (SystemFilePresence in
// scan/file_tests.h), remembered for one scan (MemoFilePresence), or against a
// table in tests. Also the pure rules the real test uses to answer cheaply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace norvane {

class FilePresence {
 public:
  virtual ~FilePresence() = default;
  virtual bool IsPresent(const std::string& path) = 0;
};

// Remembers every answer of another presence test, keyed by the exact path
// text. For one scan only: it never forgets, so a file created or deleted
// during its life keeps its first answer.
class MemoFilePresence : public FilePresence {
 public:
  explicit MemoFilePresence(FilePresence& inner) : inner_(inner) {}
  bool IsPresent(const std::string& path) override;
  void Clear() { answers_.clear(); }

 private:
  FilePresence& inner_;
  std::unordered_map<std::string, bool> answers_;
};

// "*" and "?" match as wildcards in a find-first query; "<", ">" and '"' are
// the system's own wildcard forms. Such paths always take the full search.
bool HasWildcardCharacters(const std::string& path);

// True for texts that cannot name any file: the empty text, and a colon after
// the drive position that a backslash or slash follows (a folder name cannot
// hold a colon, and an alternate stream is always the last component). Path
// normalisation produces many of these, such as a system folder followed by a
// whole command line, and each would cost a directory search under Wine.
// Paths that start with two backslashes are never judged here.
bool CannotNameFile(const std::string& path);

// The combined MS-DOS date (high word) and time (low word) of a local time,
// or nothing outside the years 1980 to 2107 that the format can hold.
std::optional<std::uint32_t> DosDateTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace norvane
