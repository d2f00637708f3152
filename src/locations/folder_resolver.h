// Where each folder kind's value comes from on this machine, and the
// FolderValueSource a scan expands placeholders with.
//
// FolderResolver looks every system value up at most once in its life, so a
// scan makes one and drops it at the end; overrides are read at every call,
// so SetFolderOverride takes effect at once.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "locations/folder_kind.h"
#include "locations/folder_placeholders.h"

namespace norvane {

// The kind's system value, asked afresh: the temporary folder without its
// trailing backslash, registry values, shell special folders, the drive of the
// Windows folder or of the Local AppData folder. A lookup that fails gives the
// empty text; a registry value of the wrong type throws RegistryError.
std::string QueryFolderSystemValue(FolderKind kind);
// GetUserNameA, cut at the first NUL; empty when the call fails.
std::string QueryCurrentUserName();

class FolderResolver : public FolderValueSource {
 public:
  explicit FolderResolver(const FolderOverrides& overrides) : overrides_(overrides) {}

  std::string ResolveFolder(FolderKind kind) override;
  std::string SystemFolderValue(FolderKind kind) override;
  std::string CurrentUserName() override;

  std::string Expand(const std::string& text) { return ExpandFolderPlaceholders(text, *this); }

 private:
  // A looked-up value, or the message of the error its lookup raised (raised
  // again at every use, so expansion stops where it would have stopped).
  struct Lookup {
    bool done = false;
    std::string value;
    std::optional<std::string> error;
  };

  const FolderOverrides& overrides_;
  std::array<Lookup, kFolderKindCount> system_;
  std::optional<std::string> userName_;
};

}  // namespace norvane
