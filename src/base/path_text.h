// Small text operations on ANSI paths and database lines, shared by the record
// parse, the file-name patterns and the quick scan. Case folding is ASCII only:
// database texts and the system's paths are compared that way throughout.
#pragma once

#include <string>

namespace norvane {

std::string ToLowerAscii(std::string text);
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
bool ContainsIgnoringCase(const std::string& text, const std::string& part);
bool StartsWith(const std::string& text, const std::string& prefix);
bool EndsWith(const std::string& text, const std::string& suffix);

// Every occurrence, matching case exactly, scanning left to right over the
// original text. An empty pattern changes nothing.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);
std::string RemoveAll(const std::string& text, const std::string& part);
// Only the first occurrence; an empty pattern changes nothing.
std::string RemoveFirst(const std::string& text, const std::string& part);

// The text without the spaces at its end.
std::string TrimTrailingSpaces(std::string text);

// The last path component (after the last backslash), and the folder part up to
// and including the last backslash (empty when there is none).
std::string FileNameOf(const std::string& path);
std::string FolderOf(const std::string& path);

// The name up to its first dot; the whole name when that would be empty.
std::string BaseNameUpToFirstDot(const std::string& name);

}  // namespace norvane
