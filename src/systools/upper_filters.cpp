/*
 * Splits the multi-string into trimmed filter names and builds it again without a given one; the
 * rebuild uses the same listing, so both agree on what counts as a filter.
 */
#include "systools/upper_filters.h"

#include "systools/command_paths.h"

namespace norvane {
namespace {

std::string BlankFilledBuffer(const std::string& data) {
  std::string buffer = data.substr(0, kUpperFiltersBufferSize);
  buffer.resize(kUpperFiltersBufferSize, ' ');
  return buffer;
}

}  // namespace

std::vector<std::string> ListedUpperFilters(const std::string& data) {
  const std::string buffer = BlankFilledBuffer(data);
  std::vector<std::string> names;
  std::size_t zero = buffer.find('\0');
  // For the bytes k, 0, a, 0, 0 the zero at 1 yields "a" (2 up to 3), and the zero at 4 stops the
  // walk.
  while (zero != std::string::npos && zero + 1 < buffer.size() && buffer[zero + 1] != '\0') {
    const std::size_t begin = zero + 1;
    zero = buffer.find('\0', begin);
    const std::size_t end = zero == std::string::npos ? buffer.size() : zero;
    std::string name = TrimBlanks(buffer.substr(begin, end - begin));
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

std::string UpperFiltersWithout(const std::string& data, const std::string& removedName) {
  std::string value = data.substr(0, data.find('\0'));
  value.push_back('\0');
  for (const std::string& name : ListedUpperFilters(data)) {
    if (name == removedName) continue;
    value += name;
    value.push_back('\0');
  }
  // With no filter left, the value is the first name and two zero bytes.
  value.push_back('\0');
  return value;
}

}  // namespace norvane
