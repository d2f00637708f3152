// A database path's folder placeholders from arbitrary bytes. The first byte
// picks the folder whose look-up fails (or none); the rest is the path. Texts
// without "%%" come back as they are and look nothing up; a failed look-up
// leaves the text as expanded so far; the drive part is a prefix of the path.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/path_text.h"
#include "locations/folder_placeholders.h"

namespace {

class FolderTable : public norvane::FolderValueSource {
 public:
  explicit FolderTable(int failing) : failing_(failing) {}
  std::string ResolveFolder(norvane::FolderKind kind) override { return Value(kind, "C:\\Users\\me\\"); }
  std::string SystemFolderValue(norvane::FolderKind kind) override { return Value(kind, "C:\\Users\\Public\\"); }
  std::string CurrentUserName() override {
    ++lookups;
    if (failing_ == norvane::kFolderKindCount) throw std::runtime_error("no user name");
    return "me";
  }
  int lookups = 0;

 private:
  std::string Value(norvane::FolderKind kind, const std::string& base) {
    ++lookups;
    if (static_cast<int>(kind) == failing_) throw std::runtime_error("no such folder");
    // The temporary folder holds a placeholder of its own: a later step replaces it.
    if (kind == norvane::FolderKind::WinTemp) return base + "%%md%%\\Temp";
    return base + norvane::FolderKindName(kind);
  }
  int failing_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string path(reinterpret_cast<const char*>(data) + 1, size - 1);
  FolderTable folders(data[0] % (norvane::kFolderKindCount + 8));
  const std::string expanded = norvane::ExpandFolderPlaceholders(path, folders);
  if (path.find("%%") == std::string::npos && (expanded != path || folders.lookups != 0)) __builtin_trap();
  if (folders.lookups > static_cast<int>(norvane::PlaceholderSteps().size())) __builtin_trap();
  // Every step that ran replaced its placeholder everywhere; no value is that long.
  if (expanded.size() > path.size() * 16 + 64) __builtin_trap();
  if (!norvane::StartsWith(path, norvane::DrivePart(path))) __builtin_trap();
  return 0;
}
