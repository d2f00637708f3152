// The file inventory: one line per program behind a running process or an
// autostart place, "kind word" + path + "[" MD5 text "]" + "[" size "]", kept
// sorted (letter case ignored) with duplicates ignored. The quick scan searches
// it for MD5-only records and name patterns; the report log and the log upload
// write it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace norvane {

// Kind words that are fixed texts; "Startup " and "Service " are message texts.
inline constexpr const char* kInventoryProcessKind = "Proc ";
inline constexpr const char* kInventoryRegRunKind = "RegRun ";
inline constexpr const char* kInventorySystemIniKind = "System.ini ";
inline constexpr const char* kInventoryClsidKind = "Clsid ";

class FileInventory {
 public:
  // Negative, zero or positive like strcmp. Windows builds order as the
  // system compares texts; the default compares ASCII letters without case.
  using Compare = std::function<int(const std::string&, const std::string&)>;

  FileInventory();
  explicit FileInventory(Compare compare);

  static std::string Line(const std::string& kind, const std::string& path, const std::string& md5,
                          std::int32_t size);

  // Inserts in order; false when an equal line (by the comparison) is there.
  bool Add(const std::string& line);
  void Clear() { lines_.clear(); }

  std::size_t Size() const { return lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  const std::string& operator[](std::size_t index) const { return lines_[index]; }
  const std::vector<std::string>& Lines() const { return lines_; }

  // The first line that holds text (exact case), or nullptr.
  const std::string* FirstContaining(const std::string& text) const;

 private:
  Compare compare_;
  std::vector<std::string> lines_;
};

int CompareAsciiIgnoringCase(const std::string& a, const std::string& b);

}  // namespace norvane
