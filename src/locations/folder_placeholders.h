// Folder placeholders in database paths: a name between two pairs of percent
// signs ("%%WinTemp%%", short "%%wt%%") that stands for a folder of the machine
// being scanned.
//
// ExpandFolderPlaceholders is pure: the folder values come from a
// FolderValueSource. On Windows that is a FolderResolver
// (locations/folder_resolver.h), which looks each value up once per scan;
// tests use a table.
//
//   FolderResolver folders(overrides);                  // one per scan
//   ExpandFolderPlaceholders("%%wt%%\\x.exe", folders); // "C:\users\me\Temp\x.exe"
#pragma once

#include <string>
#include <vector>

#include "locations/folder_kind.h"

namespace norvane {

class FolderValueSource {
 public:
  virtual ~FolderValueSource() = default;
  // The kind's override when one is set, else its system value.
  virtual std::string ResolveFolder(FolderKind kind) = 0;
  // The kind's system value, overrides not consulted.
  virtual std::string SystemFolderValue(FolderKind kind) = 0;
  // The logged-on user's name; no override exists for it.
  virtual std::string CurrentUserName() = 0;
};

// How one replacement step obtains its value.
enum class PlaceholderValue { Resolved, SystemOnly, UserName };

struct PlaceholderStep {
  const char* placeholder;   // matched with exact case
  FolderKind kind;           // unused for UserName
  PlaceholderValue value;
};

// The replacement steps in the order they run: every long form in table
// order, then every short form in the same order. Two long forms read the
// system value only ("%%CommonDesktopdirectoryFolder%%", "%%TemplatesFolder%%")
// while their short forms honour the override; "%%CommonStartupFolder%%" and
// "%%LocalAppdataFolder%%" have no short form ("%%csf%%" is the common Start
// Menu).
const std::vector<PlaceholderStep>& PlaceholderSteps();

// Runs the steps one after another, each replacing every occurrence in the
// result of the one before, so a placeholder inside an inserted value is
// replaced by a later step. Texts without "%%" come back unchanged and look
// nothing up. When a value cannot be obtained (the source throws), the text
// is returned as expanded up to that step. Unknown names, and known names in
// another capitalisation, stay as they are.
std::string ExpandFolderPlaceholders(const std::string& text, FolderValueSource& values);

// The drive part of a path: "C:" for a drive-letter path, "\\server\share" for
// a UNC path, else empty.
std::string DrivePart(const std::string& path);

}  // namespace norvane
