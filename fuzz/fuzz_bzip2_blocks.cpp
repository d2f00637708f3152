// Any bytes as a bzip2 stream: its blocks decompressed apart on threads give
// exactly the whole stream's text, or are refused; and the payload's answer,
// text or error, is always the whole stream's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/bzip2_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> stream(data, data + size);
  const std::size_t limit = norvane::DecompressedSizeLimit(size);
  std::vector<std::uint8_t> whole;
  const std::string problem = norvane::DecompressWholeStream(stream, limit, whole);

  std::vector<std::uint8_t> apart;
  if (norvane::DecompressBlocksOnThreads(stream, limit, 2, apart)) {
    if (!problem.empty() || apart != whole) std::abort();   // took what the whole stream does not give
  } else if (!apart.empty()) {
    std::abort();   // a refusal hands out no text
  }

  std::vector<std::uint8_t> chosen;
  if (norvane::DecompressStream(stream, limit, chosen) != problem || chosen != whole) std::abort();
  return 0;
}
