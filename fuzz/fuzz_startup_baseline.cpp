// "RegBase.rgk" from arbitrary bytes: the reader must hold, keep only usable
// root codes, and every record must come from lines of the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "systools/startup_baseline_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const norvane::StartupBaseline baseline = norvane::ParseStartupBaseline(text);
  if (!baseline.countRead && !baseline.records.empty()) __builtin_trap();
  // A record takes at least two line breaks of the text, or the end of it.
  if (baseline.records.size() > size / 2 + 1) __builtin_trap();
  for (const norvane::BaselineRecord& record : baseline.records) {
    if (!norvane::IsBaselineRootCode(record.rootCode)) __builtin_trap();
    if (record.keyPath.find('\n') != std::string::npos) __builtin_trap();
    if (text.find(record.keyPath) == std::string::npos) __builtin_trap();
  }
  // The matching rule takes any data and path.
  if (size > 1) {
    const std::string data = text.substr(0, size / 2), path = text.substr(size / 2);
    norvane::AutostartDataNamesFile(data, path);
  }
  return 0;
}
