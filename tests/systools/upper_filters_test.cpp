#include "systools/upper_filters.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

using namespace std::string_literals;

TEST(ListedUpperFilters, Table) {
  const struct {
    std::string data;
    std::vector<std::string> names;
  } cases[] = {
      // The class driver alone is never listed.
      {"kbdclass\0\0"s, {}},
      {"kbdclass\0filter1\0\0"s, {"filter1"}},
      {"kbdclass\0filter1\0 spaced \0\0"s, {"filter1", "spaced"}},
      // Two zero bytes end the walk: later names are not reached.
      {"kbdclass\0a\0\0b\0\0"s, {"a"}},
      // Without its final zero bytes the value runs into the blank fill.
      {"kbdclass\0filter1"s, {"filter1"}},
      {"kbdclass\0filter1\0"s, {"filter1"}},
      // The first name is skipped even when it is empty.
      {"\0filter1\0\0"s, {"filter1"}},
      {""s, {}},
      {"kbdclass"s, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListedUpperFilters(c.data), c.names);
}

TEST(ListedUpperFilters, NameAtTheBufferEnd) {
  std::string data = "kbdclass"s + '\0';
  data.resize(kUpperFiltersBufferSize - 3, 'x');
  EXPECT_EQ(ListedUpperFilters(data), std::vector<std::string>{std::string(kUpperFiltersBufferSize - 3 - 9, 'x')});
  // A zero byte in the last position starts no name.
  std::string full(kUpperFiltersBufferSize - 1, 'y');
  full.push_back('\0');
  EXPECT_TRUE(ListedUpperFilters(full).empty());
}

TEST(UpperFiltersWithout, Table) {
  const struct {
    std::string data;
    std::string removed;
    std::string expected;
  } cases[] = {
      {"kbdclass\0filter1\0filter2\0\0"s, "filter1", "kbdclass\0filter2\0\0"s},
      {"kbdclass\0filter1\0\0"s, "filter1", "kbdclass\0\0"s},
      // Names are compared exactly and trimmed before they are written back.
      {"kbdclass\0Filter1\0 filter2 \0\0"s, "filter1", "kbdclass\0Filter1\0filter2\0\0"s},
      // Every copy of the name goes.
      {"kbdclass\0f\0g\0f\0\0"s, "f", "kbdclass\0g\0\0"s},
      // The first name stays as stored, even when it matches.
      {" kbdclass \0kbdclass\0\0"s, "kbdclass", " kbdclass \0\0"s},
      {"kbdclass\0filter1"s, "other", "kbdclass\0filter1\0\0"s},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperFiltersWithout(c.data, c.removed), c.expected) << c.removed;
}

}  // namespace
}  // namespace norvane
