// The in-memory plain text of a data file, with the read position of the one
// reader that walks its lines (the quick scan); the header is read without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

class DatabaseStream {
 public:
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;

  std::size_t size() const { return bytes.size(); }
  void Assign(std::vector<std::uint8_t> content) {
    bytes = std::move(content);
    position = 0;
  }
  std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

}  // namespace norvane
