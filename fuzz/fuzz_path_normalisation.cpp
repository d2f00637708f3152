// Path normalisation from arbitrary bytes: the first line is a command line
// (an autostart value, a service's image path, an inventory line), every
// further line a file that exists. The answer is empty or a present file
// without trailing blanks; the presence test that lists folders answers as the
// exact test does; the comparable forms of paths and names hold on any text.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/path_text.h"
#include "scan/file_presence.h"
#include "scan/listing_presence.h"
#include "scan/path_normalisation.h"
#include "scan/protected_places.h"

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

// Files as the system keeps them: a folder spelled one way, a name without the
// trailing dots and blanks the system drops.
class FileTable : public norvane::FilePresence, public norvane::FolderLister {
 public:
  explicit FileTable(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      const std::string name = norvane::FileNameOf(path);
      if (!name.empty() && norvane::ComparableName(name) == norvane::ToLowerAscii(name) &&
          !norvane::CannotNameFile(path))
        files_.push_back(path);
    }
  }
  bool IsPresent(const std::string& path) override {
    const std::string name = norvane::ComparableName(norvane::FileNameOf(path));
    if (name.empty()) return false;
    for (const std::string& file : files_) {
      if (norvane::EqualsIgnoringCase(norvane::FolderOf(file), norvane::FolderOf(path)) &&
          norvane::ToLowerAscii(norvane::FileNameOf(file)) == name)
        return true;
    }
    return false;
  }
  std::optional<std::vector<std::string>> NamesStartingWith(const std::string& folder, char first) override {
    std::vector<std::string> names;
    for (const std::string& file : files_) {
      const std::string name = norvane::FileNameOf(file);
      if (norvane::EqualsIgnoringCase(norvane::FolderOf(file), folder) &&
          std::tolower(static_cast<unsigned char>(name[0])) == std::tolower(static_cast<unsigned char>(first)))
        names.push_back(name);
    }
    return names;
  }

 private:
  std::vector<std::string> files_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines = Lines(std::string(reinterpret_cast<const char*>(data), size));
  const std::string command = lines.front();
  lines.erase(lines.begin());
  FileTable table(lines);
  const norvane::SystemFolders folders{"C:\\Windows", "C:\\Windows\\System32", "C:\\Program Files"};

  const std::string expanded = norvane::ExpandPathVariables(command, folders);
  if (expanded.find('"') != std::string::npos) __builtin_trap();

  const std::string path = norvane::NormalisePath(command, folders, table);
  if (!path.empty() && (path.back() == ' ' || !table.IsPresent(path))) __builtin_trap();

  norvane::ListingFilePresence listing(table, table);
  std::vector<std::string> asked{command, expanded, path};
  for (const std::string& line : lines) {
    asked.push_back(line);
    asked.push_back(line + "x");
    asked.push_back(norvane::ToLowerAscii(line) + " ");
  }
  for (const std::string& question : asked)
    if (listing.IsPresent(question) != table.IsPresent(question)) __builtin_trap();

  const std::string comparable = norvane::ComparablePath(command);
  if (comparable != norvane::ToLowerAscii(comparable) || comparable.find('/') != std::string::npos) __builtin_trap();
  return 0;
}
