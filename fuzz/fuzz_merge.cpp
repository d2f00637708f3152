// A decoded update merged into a database: the first byte splits the input into
// the two. A merge either succeeds with the documented size or changes nothing.
#include <cstddef>
#include <cstdint>

#include "database/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t split = std::min<std::size_t>(data[0] * 2, size - 1);
  norvane::DatabaseStream database;
  database.Assign(std::vector<std::uint8_t>(data + 1, data + 1 + split));
  const std::vector<std::uint8_t> update(data + 1 + split, data + size);
  const auto before = database.bytes;
  if (!norvane::MergeUpdate(database, update)) {
    if (database.bytes != before) __builtin_trap();
  }
  while (norvane::ReadDbLine(database) != "_end") {
  }
  return 0;
}
