// The keyboard class's "UpperFilters" value from arbitrary bytes: the filters
// listed for the user, and the value written back without one of them. The
// value written back lists exactly the other filters, in their order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "systools/upper_filters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string data(reinterpret_cast<const char*>(bytes), size);
  const std::vector<std::string> listed = norvane::ListedUpperFilters(data);
  if (listed.size() > size / 2 + 1) __builtin_trap();  // each name follows a zero byte
  for (const std::string& name : listed)
    if (name.empty() || name.find('\0') != std::string::npos) __builtin_trap();

  for (const std::string& removed : {listed.empty() ? std::string("kbdfilter") : listed.front(), std::string()}) {
    const std::string written = norvane::UpperFiltersWithout(data, removed);
    if (written.size() < 2 || written.compare(written.size() - 2, 2, std::string(2, '\0')) != 0) __builtin_trap();
    std::vector<std::string> kept;
    for (const std::string& name : listed)
      if (name != removed) kept.push_back(name);
    // Read back through the same fixed buffer, when it fits there.
    if (written.size() <= norvane::kUpperFiltersBufferSize && norvane::ListedUpperFilters(written) != kept)
      __builtin_trap();
  }
  return 0;
}
