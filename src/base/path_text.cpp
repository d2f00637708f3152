/*
 * Compares, replaces and splits byte strings without using the locale. The functions keep no state
 * and return new strings, and ReplaceAll also does the work of RemoveAll.
 */
#include "base/path_text.h"

namespace norvane {

std::string ToLowerAscii(std::string text) {
  for (char& c : text) {
    // Only A to Z change, so accented ANSI letters still differ by case and the length stays the
    // same.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ToLowerAscii(a) == ToLowerAscii(b);
}

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
  return ToLowerAscii(text).find(ToLowerAscii(part)) != std::string::npos;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  // The size check must come first: with a longer suffix the subtraction would wrap round and
  // compare would throw.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  // An empty pattern is found at every position, so the loop below would never end.
  std::size_t at = from.empty() ? std::string::npos : text.find(from);
  if (at == std::string::npos) return text;
  std::string result;
  std::size_t start = 0;
  for (; at != std::string::npos; at = text.find(from, start)) {
    result.append(text, start, at - start);
    result += to;
    // Continues behind the match in the original text, so inserted text is not searched again:
    // replacing "aa" by "b" in "aaa" gives "ba".
    start = at + from.size();
  }
  result.append(text, start, std::string::npos);
  return result;
}

std::string RemoveAll(const std::string& text, const std::string& part) { return ReplaceAll(text, part, ""); }

std::string RemoveFirst(const std::string& text, const std::string& part) {
  if (part.empty()) return text;
  const std::size_t at = text.find(part);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + text.substr(at + part.size());
}

std::string TrimTrailingSpaces(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  // A path that ends with a backslash gives an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseNameUpToFirstDot(const std::string& name) {
  const std::string base = name.substr(0, name.find('.'));
  // "a.b.c" gives "a", while ".abc" has nothing before its dot and comes back whole.
  return base.empty() ? name : base;
}

}  // namespace norvane
