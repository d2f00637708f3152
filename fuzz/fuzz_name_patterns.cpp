// A database record's file name as a pattern, from arbitrary bytes. The first
// line is the record's path; every further line is a program of the file
// inventory, which a pattern searches. The expansion must hold whatever the
// record says, a range must be counted exactly as it is expanded, and every
// expanded path must come from the record's folder or the inventory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/path_text.h"
#include "scan/name_patterns.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The inventory's lines are the programs themselves; a file exists when it is
// one of them, and the wildcard listing names the ones in the asked folder.
class InventoryMachine : public norvane::PatternEnvironment {
 public:
  explicit InventoryMachine(std::vector<std::string> programs) : programs_(std::move(programs)) {}
  bool FileExists(const std::string& path) override {
    for (const std::string& program : programs_)
      if (norvane::EqualsIgnoringCase(program, path)) return true;
    return false;
  }
  std::string WildcardListing(const std::string& pattern) override {
    const std::string folder = norvane::FolderOf(pattern);
    std::string listing;
    for (const std::string& program : programs_)
      if (norvane::EqualsIgnoringCase(norvane::FolderOf(program), folder)) listing += program + ";";
    return listing;
  }
  std::size_t InventorySize() override { return programs_.size(); }
  const std::string& InventoryLine(std::size_t index) override { return programs_[index]; }
  std::string ResolveInventoryLine(std::size_t index) override { return programs_[index]; }

 private:
  std::vector<std::string> programs_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines = Lines(std::string(reinterpret_cast<const char*>(data), size));
  const std::string path = lines.front();
  lines.erase(lines.begin());
  const std::string folder = norvane::ToLowerAscii(norvane::FolderOf(path));

  // The scan expands only ranges it has counted below its bound; a small one
  // is expanded here and must give exactly that many candidates.
  const std::uint64_t count = norvane::RangeCandidateCount(path);
  if ((count != 0) != norvane::IsRangeName(path)) __builtin_trap();
  if (count != 0 && count <= 2000) {
    std::uint64_t visited = 0;
    norvane::ExpandRange(path, [&](const norvane::RangeCandidate& candidate) {
      ++visited;
      if (candidate.path != norvane::FolderOf(path) + candidate.name) __builtin_trap();
      if (candidate.name.find('?') != std::string::npos) __builtin_trap();
      return true;
    });
    if (visited != count) __builtin_trap();
  }
  // A visitor that answers false stops the expansion at once.
  std::uint64_t stopped = 0;
  norvane::ExpandRange(path, [&](const norvane::RangeCandidate&) { return ++stopped < 2; });
  if (stopped > 2) __builtin_trap();

  InventoryMachine machine(lines);
  for (const std::string& found : norvane::SplitPathList(norvane::ExpandNamePattern(path, machine))) {
    const std::string lowerFound = norvane::ToLowerAscii(found);
    bool fromInventory = false;
    for (const std::string& program : lines) {
      const std::string lowerProgram = norvane::ToLowerAscii(program);
      if (lowerProgram == lowerFound || norvane::AppendedLetterTwin(program) == lowerFound) fromInventory = true;
    }
    if (!fromInventory && !norvane::StartsWith(lowerFound, folder)) __builtin_trap();
  }

  // The text rules on their own, with the record's name as both sides.
  const std::string name = norvane::FileNameOf(path);
  norvane::FitsCharacterSpec(name, name.substr(name.find('&') == std::string::npos ? 0 : name.find('&') + 1));
  const std::vector<std::string> fragments = norvane::OrderedFragments(name);
  for (const std::string& fragment : fragments)
    if (fragment.find('?') != std::string::npos) __builtin_trap();
  for (const std::string& program : lines) norvane::HoldsOrderedFragments(program, fragments);
  const std::string twin = norvane::AppendedLetterTwin(path);
  if (!twin.empty() && twin.size() >= path.size()) __builtin_trap();
  return 0;
}
