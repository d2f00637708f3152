/*
 * Puts the given lines between a fixed header and an _end line, ends each with CRLF, and hands the
 * bytes to a stream returned by value.
 */
#include "scan_test_support.h"

namespace norvane {

std::string DatabaseText(const std::vector<std::string>& lines) {
  std::string text = "15.12.2026 Norvane Pro DB, Upd 12\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text + "_end\r\n";
}

DatabaseStream DatabaseOf(const std::vector<std::string>& lines) {
  const std::string text = DatabaseText(lines);
  DatabaseStream stream;
  stream.Assign(std::vector<std::uint8_t>(text.begin(), text.end()));
  return stream;
}

}  // namespace norvane
