// A decoded update merged into a database: the first byte splits the input into
// the two. A merge either succeeds, and then a whole database stays whole, or
// changes nothing.
#include <cstddef>
#include <cstdint>

#include "database/data_file.h"
#include "database/database_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t split = std::min<std::size_t>(data[0] * 2, size - 1);
  norvane::DatabaseStream database;
  database.Assign(std::vector<std::uint8_t>(data + 1, data + 1 + split));
  const std::vector<std::uint8_t> update(data + 1 + split, data + size);
  const auto before = database.bytes;
  if (!norvane::MergeUpdate(database, update)) {
    if (database.bytes != before) __builtin_trap();
  } else if (norvane::DatabaseLayoutProblem(before).empty() &&
             !norvane::DatabaseLayoutProblem(database.bytes).empty()) {
    __builtin_trap();  // a whole database stays whole: the next start-up must load it
  }
  while (norvane::ReadDbLine(database) != "_end") {
  }
  return 0;
}
