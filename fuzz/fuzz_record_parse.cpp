// The threat database's record lines and markers, from arbitrary bytes: the
// whole input read as a database, and its first line parsed under the rest as root.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/threat_record.h"

namespace {

std::string Expand(const std::string& text) {
  std::string out = text;
  const std::string from = "%%wt%%";
  for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 12)) {
    out.replace(at, from.size(), "C:\\Temp\\%%x");
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  norvane::DatabaseStream stream;
  stream.Assign(std::vector<std::uint8_t>(data, data + size));
  norvane::ThreatRecordReader reader(stream, {"C:\\windows", "C:\\windows\\system32", ""}, Expand);
  norvane::ThreatRecord record;
  std::size_t count = 0;
  while (reader.Next(record)) {
    if (++count > size + 1) __builtin_trap();  // every record consumes a line
  }

  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t split = text.find('\n');
  const std::string line = text.substr(0, split);
  const std::string root = split == std::string::npos ? std::string() : text.substr(split + 1);
  const norvane::TsVirName parsed = norvane::ParseRecordLine(line, root, Expand);
  if (parsed.FilePart.empty() && parsed.Folder.empty() && parsed.VirusName.empty() && parsed.Md5.empty() &&
      line.find("::") == std::string::npos && !line.empty() && line[0] != '/') {
    // A record without the MD5-only mark always gets a name.
    __builtin_trap();
  }
  return 0;
}
