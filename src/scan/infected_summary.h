// The infected summary: "!Infected " lines about the files a scan found, at
// most 16 per scan, sorted with duplicates ignored. The fix appends status
// words to them and the log upload sends them with the file inventory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

class InfectedSummary {
 public:
  static constexpr std::size_t kMaxLines = 16;

  // "!Infected " and, lower-cased: file name "=;" folder (with its backslash)
  // ";" threat name ";" MD5 text ";" size ";".
  static std::string LineFor(const std::string& path, const std::string& threatName, const std::string& md5,
                             std::int32_t size);

  bool IsFull() const { return lines_.size() >= kMaxLines; }
  // Inserts in order (case ignored); false for a duplicate.
  bool Add(const std::string& line);
  void Clear() { lines_.clear(); }

  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string>& MutableLines() { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace norvane
