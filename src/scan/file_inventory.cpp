/*
 * Keeps inventory lines in a sorted vector: Add finds a line's place by binary search with
 * compare_, which also decides what counts as a duplicate, while FirstContaining walks from the
 * front.
 */
#include "scan/file_inventory.h"

#include <algorithm>

namespace norvane {

int CompareAsciiIgnoringCase(const std::string& a, const std::string& b) {
  const std::size_t length = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    // Folding to lower case puts "_" (0x5F) before letters: "a_" sorts ahead of "aB", whose B
    // becomes 0x62.
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return x < y ? -1 : 1;
  }
  // With a shared beginning the shorter text comes first: "ab" before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

FileInventory::FileInventory() : compare_(CompareAsciiIgnoringCase) {}

FileInventory::FileInventory(Compare compare) : compare_(std::move(compare)) {}

std::string FileInventory::Line(const std::string& kind, const std::string& path, const std::string& md5,
                                std::int32_t size) {
  return kind + path + "[" + md5 + "][" + std::to_string(size) + "]";
}

bool FileInventory::Add(const std::string& line) {
  const auto at = std::lower_bound(lines_.begin(), lines_.end(), line,
                                   [this](const std::string& a, const std::string& b) { return compare_(a, b) < 0; });
  // lower_bound gives the first line not below the new one, so an equal line can only start here;
  // the stored spelling stays.
  if (at != lines_.end() && compare_(*at, line) == 0) return false;
  lines_.insert(at, line);
  return true;
}

const std::string* FileInventory::FirstContaining(const std::string& text) const {
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) return &line;
  }
  return nullptr;
}

}  // namespace norvane
