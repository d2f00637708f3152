// The driver and program lines of "System.ini" and "Win.ini": which lines the
// user sees, how a check box turns into a line, and how the file is rewritten.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace norvane {

// A line as it is shown and written back: trimmed, ASCII letters lower-cased.
std::string NormaliseIniLine(const std::string& line);

enum class IniLineKind { Other, Active, CommentedOut };

// "load", "run" and "device" lines start programs and drivers; with a ";" in
// front they are switched off. The line must already be normalised.
IniLineKind ClassifyIniLine(const std::string& normalisedLine);

struct IniStartupLine {
  std::string line;   // normalised
  bool active = false;
};

// The startup lines of a file's text, in file order. Lines end at CR LF, LF
// or a lone CR.
std::vector<IniStartupLine> IniStartupLines(const std::string& text);

// The whole text rewritten: every line normalised and ended by CR LF, and
// every line that then equals oldLine replaced by newLine.
std::string RewriteIniText(const std::string& text, const std::string& oldLine, const std::string& newLine);

// The line a check-box change asks for: a set box on a commented-out line
// drops the ";", a cleared box on an active line puts one in front; any other
// combination changes nothing.
std::optional<std::string> ToggledIniLine(const std::string& line, bool checked);

// Splits text into lines as a text file reader does.
std::vector<std::string> SplitTextLines(const std::string& text);

}  // namespace norvane
