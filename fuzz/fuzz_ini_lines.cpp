// "System.ini" and "Win.ini" from arbitrary bytes: the startup lines the page
// shows, and the file rewritten after a check box changes one of them. A
// rewrite keeps every line (normalised, CR LF ended) and changes only the lines
// equal to the one asked for; switching a line off and on again gives it back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "systools/ini_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> raw = norvane::SplitTextLines(text);
  const std::vector<norvane::IniStartupLine> shown = norvane::IniStartupLines(text);
  if (shown.size() > raw.size()) __builtin_trap();

  std::vector<std::string> normalised;
  for (const std::string& line : raw) {
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    normalised.push_back(norvane::NormaliseIniLine(line));
  }
  // Rewriting without a change only normalises, and doing it twice changes nothing more.
  const std::string plain = norvane::RewriteIniText(text, "\n", "\n");
  if (norvane::RewriteIniText(plain, "\n", "\n") != plain) __builtin_trap();
  if (norvane::SplitTextLines(plain) != normalised) __builtin_trap();

  for (const norvane::IniStartupLine& line : shown) {
    if (line.line != norvane::NormaliseIniLine(line.line)) __builtin_trap();
    const auto off = norvane::ToggledIniLine(line.line, !line.active);
    if (!off) __builtin_trap();  // the box's other state always asks for a change
    if (norvane::ToggledIniLine(*off, line.active) != line.line) __builtin_trap();
    if (norvane::ToggledIniLine(line.line, line.active)) __builtin_trap();

    const std::vector<std::string> rewritten = norvane::SplitTextLines(norvane::RewriteIniText(text, line.line, *off));
    if (rewritten.size() != normalised.size()) __builtin_trap();
    for (std::size_t i = 0; i < rewritten.size(); ++i) {
      const std::string& expected = normalised[i] == line.line ? *off : normalised[i];
      if (rewritten[i] != expected) __builtin_trap();
    }
  }
  return 0;
}
