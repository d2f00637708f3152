// The command-path reader from arbitrary bytes: a Run value, a shortcut target
// or a service's image path turned into the program file it starts. Each cut
// is a piece of the (trimmed, lower-cased) text, the service cuts agree with
// each other, and a comma list splits into exactly one field more than it has
// inner commas.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/path_text.h"
#include "systools/command_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string trimmed = norvane::TrimBlanks(text);
  if (norvane::TrimBlanks(trimmed) != trimmed || text.find(trimmed) == std::string::npos) __builtin_trap();

  const std::string program = norvane::ProgramPathFromCommand(text);
  if (norvane::ToLowerAscii(text).find(program) == std::string::npos) __builtin_trap();

  const std::string vendor = norvane::ServiceVendorTestPath(text);
  const std::string properties = norvane::ServicePropertiesPath(text);
  // They differ only by the ".exe" the vendor test appends to a cut at a blank.
  if (vendor != properties && vendor != properties + ".exe") __builtin_trap();
  if (text.find(properties) == std::string::npos) __builtin_trap();

  const std::string unquoted = norvane::WithoutLeadingQuote(text);
  if (unquoted.size() + (text.empty() || text[0] != '"' ? 0 : 1) != text.size()) __builtin_trap();
  norvane::IsFullPath(text);

  std::vector<std::string> fields{"kept"};
  norvane::SplitCommaList(text, fields);
  std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
  if (!text.empty() && text.back() == ',') --commas;  // a final comma ends the last field
  if (fields.size() != commas + 2 || fields.front() != "kept") __builtin_trap();
  return 0;
}
