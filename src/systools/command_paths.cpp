/*
 * Reduces command lines and service image paths to a program path by text cuts alone, without
 * asking whether the file exists. Run commands are lower-cased first, while service paths keep
 * their letter case and share one cutter. Each cutter tries its rules in a fixed order and returns
 * at the first that applies, with a closing quote ahead of any extension.
 */
#include "systools/command_paths.h"

#include "base/path_text.h"

namespace norvane {
namespace {

// Position of the first ".exe" in any letter case, or npos.
std::size_t FindExe(const std::string& text) { return ToLowerAscii(text).find(".exe"); }

// The image path up to the end of its program: shared by the vendor test and
// the properties sheet, which differ only for a path without ".exe".
std::string CutServicePath(const std::string& imagePath, bool appendExe) {
  std::string path = TrimBlanks(imagePath);
  if (!path.empty() && path[0] == '"') path = TrimBlanks(path.substr(1));
  const std::size_t quote = path.find('"');
  if (quote != std::string::npos) return path.substr(0, quote);
  // The offset found in the lower-case copy is used on the original, so lowering must not change
  // the length.
  const std::size_t exe = FindExe(path);
  if (exe != std::string::npos) return path.substr(0, exe + 4);
  const std::size_t blank = path.find(' ');
  if (blank != std::string::npos) return path.substr(0, blank) + (appendExe ? ".exe" : "");
  return path;
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
  // The unsigned cast keeps bytes above 127 from comparing as negative and being trimmed;
  // all-blank text ends with begin == end and gives an empty string.
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

std::string ProgramPathFromCommand(const std::string& command) {
  std::string text = command;
  if (!text.empty() && text[0] == '"') text.erase(0, 1);
  text = TrimBlanks(ToLowerAscii(text));
  const std::size_t lastQuote = text.rfind('"');
  if (lastQuote != std::string::npos) return text.substr(0, lastQuote);
  if (StartsWith(text, "rundll32.exe")) {
    // "rundll32.exe" and the blank after it.
    text = text.size() > 13 ? text.substr(13) : std::string();
    // "rundll32.exe shell32.dll,Control_RunDLL" leaves "shell32.dll,control_rundll"; ".dll" is at
    // 7, so 11 characters remain.
    const std::size_t dll = text.find(".dll");
    return dll == std::string::npos ? text : text.substr(0, dll + 4);
  }
  const std::size_t exe = text.find(".exe ");
  return exe == std::string::npos ? text : text.substr(0, exe + 4);
}

std::string ServiceVendorTestPath(const std::string& imagePath) { return CutServicePath(imagePath, true); }

std::string ServicePropertiesPath(const std::string& imagePath) { return CutServicePath(imagePath, false); }

void SplitCommaList(const std::string& text, std::vector<std::string>& list) {
  std::string rest = text;
  // Every field now ends in a comma, so the loop needs no tail case: "a," adds one field, "a,,b"
  // three.
  if (rest.empty() || rest.back() != ',') rest.push_back(',');
  std::size_t start = 0;
  for (std::size_t comma = rest.find(','); comma != std::string::npos; comma = rest.find(',', start)) {
    list.push_back(rest.substr(start, comma - start));
    start = comma + 1;
  }
}

std::string WithoutLeadingQuote(const std::string& text) {
  return !text.empty() && text[0] == '"' ? text.substr(1) : text;
}

bool IsFullPath(const std::string& path) {
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && path[2] == '\\') return true;
  // The third character must not be a backslash, so a server name has to follow the two leading
  // ones.
  return path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
}

}  // namespace norvane
