// The log upload's form from arbitrary bytes taken as the log's content: its
// Base64 lines decode to exactly those bytes, every line but the last holds 64
// characters, and the body is the two fields between the boundary's lines,
// which the content, once coded, can never hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "update/log_upload_form.h"

namespace {

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The lines joined and decoded; a character outside the alphabet stops it.
std::string Decoded(const std::string& lines) {
  std::string text;
  for (char c : lines)
    if (c != '\r') text += c;
  if (text.size() % 4 != 0) __builtin_trap();
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int values[4];
    int fill = 0;
    for (int k = 0; k < 4; ++k) {
      values[k] = text[i + k] == '=' ? (++fill, 0) : Sextet(text[i + k]);
      if (values[k] < 0 || (fill && text[i + k] != '=')) __builtin_trap();
    }
    if (fill > 2 || (fill && i + 4 != text.size())) __builtin_trap();
    const unsigned bits = values[0] << 18 | values[1] << 12 | values[2] << 6 | values[3];
    out += static_cast<char>(bits >> 16);
    if (fill < 2) out += static_cast<char>(bits >> 8 & 255);
    if (fill < 1) out += static_cast<char>(bits & 255);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string lines = norvane::Base64Lines(content);
  if (Decoded(lines) != content) __builtin_trap();
  std::size_t start = 0;
  for (std::size_t end = lines.find('\r'); end != std::string::npos; end = lines.find('\r', start)) {
    if (end - start != 64) __builtin_trap();
    start = end + 1;
  }
  if (lines.size() - start > 64) __builtin_trap();

  const std::string body = norvane::LogUploadBody("uploads/me1.txt", content);
  const std::string delimiter = std::string("--") + norvane::kUploadBoundary;
  const std::string expected = delimiter + "\r\nContent-Disposition: form-data; name=\"filename\"\r\n\r\nuploads/me1.txt\r\n" +
                               delimiter + "\r\nContent-Disposition: form-data; name=\"file\"\r\n\r\n" + lines +
                               "\r\n" + delimiter + "--\r\n";
  if (body != expected) __builtin_trap();
  return 0;
}
