/*
 * Parses the baseline text into records and decides two questions about the values found under
 * such keys: whether one names a given file, and whether logon depends on it. Parsing is one
 * forward pass in which every record takes exactly three lines, so the reader's position alone
 * tells which field comes next.
 */
#include "systools/startup_baseline_file.h"

#include <cstdint>
#include <optional>

#include "base/path_text.h"

namespace norvane {
namespace {

// Hands out the text's lines one by one, without their CR LF or LF.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}

  // "a\n\nb" gives "a", "" and "b", while "a\n" gives only "a". The views returned point into the
  // text passed to the constructor, which has to outlive them.
  std::optional<std::string_view> Next() {
    if (done_) return std::nullopt;
    std::string_view line;
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
      line = rest_;
      done_ = true;
      // Text that ends with a line break has no line after it.
      if (line.empty()) return std::nullopt;
    } else {
      line = rest_.substr(0, end);
      rest_.remove_prefix(end + 1);
      if (rest_.empty()) done_ = true;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number with an optional sign, blanks around it allowed; nothing
// when the line holds anything else or the number does not fit 32 bits.
std::optional<std::int32_t> ParseNumber(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  bool negative = false;
  if (!line.empty() && (line.front() == '+' || line.front() == '-')) {
    negative = line.front() == '-';
    line.remove_prefix(1);
  }
  if (line.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The limit is one above INT32_MAX so that the digits of -2147483648 pass; the signed check
    // below then rejects +2147483648. Testing after each digit also keeps the 64-bit product from
    // overflowing on a long line.
    if (value > INT32_MAX + std::int64_t{1}) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

StartupBaseline ParseStartupBaseline(std::string_view text) {
  StartupBaseline baseline;
  LineReader lines(text);
  const auto countLine = lines.Next();
  const auto count = countLine ? ParseNumber(*countLine) : std::nullopt;
  if (!count) return baseline;
  baseline.countRead = true;
  // The count is only an upper limit: zero or a negative number reads no record, and a count
  // larger than the text ends at the missing line.
  for (std::int32_t k = 0; k < *count; ++k) {
    const auto codeLine = lines.Next();
    const auto code = codeLine ? ParseNumber(*codeLine) : std::nullopt;
    if (!code) break;
    const auto keyPath = lines.Next();
    if (!keyPath) break;
    // Read even though it is dropped, or it would be taken for the next root code. A record with
    // root code 7 uses up its three lines as well, which keeps the following one aligned.
    lines.Next();   // the record's description
    if (IsBaselineRootCode(*code)) baseline.records.push_back({*code, std::string(*keyPath)});
  }
  return baseline;
}

bool AutostartDataNamesFile(const std::string& data, const std::string& path) {
  if (path.empty()) return false;
  if (ContainsIgnoringCase(data, path)) return true;
  const std::string name = FileNameOf(path);
  // For "C:\Tools\a.exe" the data "A.EXE" matches here, but "a.exe /s" does not.
  return !name.empty() && EqualsIgnoringCase(data, name);
}

bool IsLogonEssentialValue(const std::string& keyPath, const std::string& valueName) {
  std::string key = keyPath;
  while (!key.empty() && key.back() == '\\') key.pop_back();
  const bool winlogon = EqualsIgnoringCase(FileNameOf(key), "Winlogon");
  return winlogon && (EqualsIgnoringCase(valueName, "Shell") || EqualsIgnoringCase(valueName, "Userinit"));
}

}  // namespace norvane
