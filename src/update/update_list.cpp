#include "update/update_list.h"

#include <vector>

namespace norvane {
namespace {

// Lines as a text reader gives them: a line ends at LF, a CR before it is dropped.
std::vector<std::string> FirstLines(const std::string& text, std::size_t count) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (lines.size() < count && start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  lines.resize(count);
  return lines;
}

std::string WithoutAll(std::string text, const std::string& part) {
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
  return text;
}

}  // namespace

long long DecimalOrZero(const std::string& text) {
  // Nine digits at most: serials are counted in the thousands, and a longer
  // number is a damaged line rather than a serial.
  if (text.empty() || text.size() > 9) return 0;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<UpdateList> ReadUpdateList(const std::string& text) {
  const auto lines = FirstLines(text, 6);
  if (lines[0] != kUpdateListMark) return std::nullopt;
  UpdateList list;
  list.databaseHeader = lines[1];
  list.programVersion = lines[2];
  list.sendLogAllowed = lines[4] == "1";
  list.oldestPartialSerial = DecimalOrZero(lines[5]);
  return list;
}

long long UpdateSerialOf(const std::string& headerLine) {
  static const std::string kMark = ", Upd ";
  const std::size_t at = headerLine.find(kMark);
  if (at == std::string::npos) return 0;
  std::string rest = WithoutAll(headerLine.substr(at), kMark);
  rest = WithoutAll(rest, " ");
  rest = WithoutAll(rest, ".");
  return DecimalOrZero(rest);
}

bool UsesPartialSeries(long long local, long long newest, long long oldest) {
  return local != newest && local != 0 && newest != 0 && oldest != 0 && oldest <= local;
}

}  // namespace norvane
