// How the system tools turn a command line into the program file it starts.
// Pure text rules; the callers decide what to do with the file.
#pragma once

#include <string>
#include <vector>

namespace norvane {

// Removes every character up to and including the blank (controls too) at
// both ends, as the system's trim does.
std::string TrimBlanks(const std::string& text);

// The program path of a Run value or shortcut target, for its icon and its
// properties sheet. Lower case: one leading quote dropped, then cut at the
// last quote; or a rundll32.exe command reduced to its library; or cut after
// the first ".exe " (with the blank); otherwise the whole trimmed text.
std::string ProgramPathFromCommand(const std::string& command);

// The file whose version resource decides whether a service is the system
// vendor's: the image path without its quotes and arguments. A path with no
// ".exe" but with a blank is cut at the blank and gets ".exe" appended, so
// "C:\tools\agent -service" is tested as "C:\tools\agent.exe". ".exe" is found
// in any letter case.
std::string ServiceVendorTestPath(const std::string& imagePath);

// The same cut for the service's properties sheet, but nothing is appended:
// "C:\tools\agent -service" opens "C:\tools\agent".
std::string ServicePropertiesPath(const std::string& imagePath);

// The text without one leading double quote, when it has one.
std::string WithoutLeadingQuote(const std::string& text);

// A path that names one place whatever the current folder: a drive letter,
// a colon and a backslash ("C:\..."), or a UNC path ("\\server\share...").
// Relative paths, "C:file" and texts such as "File not found" are not.
bool IsFullPath(const std::string& path);

// Appends the comma-separated fields of text to list. A missing final comma
// is implied, so "a,b" gives "a" and "b", and the empty text gives one empty
// field. Blanks stay as they are.
void SplitCommaList(const std::string& text, std::vector<std::string>& list);

}  // namespace norvane
