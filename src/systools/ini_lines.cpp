/*
 * Splits ini text into lines, picks out the startup lines and rebuilds the text with a line
 * exchanged, all in memory. IniStartupLines and RewriteIniText share SplitTextLines and
 * NormaliseIniLine, so a line taken from the list compares equal to its source line during a
 * rewrite.
 */
#include "systools/ini_lines.h"

#include "base/path_text.h"
#include "systools/command_paths.h"

namespace norvane {

std::string NormaliseIniLine(const std::string& line) { return ToLowerAscii(TrimBlanks(line)); }

// Matches by prefix alone: "run=a.exe" is Active and ";run=a.exe" is CommentedOut, but ";
// run=a.exe", with a blank after the semicolon, is Other.
IniLineKind ClassifyIniLine(const std::string& line) {
  for (const char* word : {"load", "run", "device"}) {
    if (StartsWith(line, word)) return IniLineKind::Active;
    if (StartsWith(line, std::string(";") + word)) return IniLineKind::CommentedOut;
  }
  return IniLineKind::Other;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    // CR LF counts as one line end: "a\r\n\r\nb" gives "a", "" and "b". Without this step each LF
    // would add another empty line, and every rewrite would write those back.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::vector<IniStartupLine> IniStartupLines(const std::string& text) {
  std::vector<IniStartupLine> result;
  for (const std::string& raw : SplitTextLines(text)) {
    std::string line = NormaliseIniLine(raw);
    const IniLineKind kind = ClassifyIniLine(line);
    if (kind != IniLineKind::Other) result.push_back({std::move(line), kind == IniLineKind::Active});
  }
  return result;
}

std::string RewriteIniText(const std::string& text, const std::string& oldLine, const std::string& newLine) {
  std::string result;
  result.reserve(text.size() + 16);
  for (const std::string& raw : SplitTextLines(text)) {
    const std::string line = NormaliseIniLine(raw);
    result += line == oldLine ? newLine : line;
    result += "\r\n";
  }
  return result;
}

std::optional<std::string> ToggledIniLine(const std::string& line, bool checked) {
  const bool commentedOut = !line.empty() && line[0] == ';';
  if (checked && commentedOut) return line.substr(1);
  if (!checked && !commentedOut) return ";" + line;
  return std::nullopt;
}

}  // namespace norvane
