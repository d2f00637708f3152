// The startup programs: values of the Run and RunServices keys (and their
// "_Bak" twins, which hold the entries the user switched off) under both
// roots, and the entries of the user's and the common Startup folders.
// Loading reads the machine; ChangeStartupEntry moves or removes one value.
#pragma once

#include <string>
#include <vector>

namespace norvane {

struct StartupRegistryEntry {
  std::string name;          // the value name
  std::string command;       // the data as text (see RegistryDataAsText)
  std::string code;          // the location code it was loaded from ("HKCU_B"...)
  std::string programPath;   // ProgramPathFromCommand(command)
  bool enabled = true;       // false for a "_Bak" code
};

struct StartupFolderEntry {
  std::string name;       // the entry's file name
  std::string command;    // a shortcut's target, else the entry's own full path
  std::string code;       // "CU" or "LM"
  std::string filePath;   // the entry's full path in the Startup folder
};

// Appends the values of the key that code names, in the order the registry
// lists them. A key that cannot be opened adds nothing.
void AppendRegistryStartupEntries(const std::string& code, std::vector<StartupRegistryEntry>& entries);
// All eight registry codes, in load order.
std::vector<StartupRegistryEntry> LoadRegistryStartupEntries();

// The Startup folder a folder code names, as the shell records it; empty when
// the key or the value is missing.
std::string StartupFolderPath(const std::string& folderCode);
// Appends every entry of one Startup folder (files and folders, hidden and
// system ones too). A missing folder adds nothing.
void AppendStartupFolderEntries(const std::string& folderCode, std::vector<StartupFolderEntry>& entries);
// "CU" then "LM".
std::vector<StartupFolderEntry> LoadStartupFolderEntries();

// The target path of a shell link file, or empty when path is no link or its
// target is empty.
std::string ShellLinkTarget(const std::string& path);

enum class StartupChange {
  Done,
  // The value is not where the row says it is (the fix or another program
  // removed it since the list was read): nothing was written or deleted.
  ValueGone,
  // The key to move the value into can be neither opened nor created.
  TargetNotOpened,
};

// Moves one entry between its active key and the "_Bak" twin: with enable set
// the target is the active key and the source the twin, else the other way
// round. The value is read from the source first and moved with the type and
// data stored there; a value the source no longer holds is never written back
// from what a row once showed. With remove set, the value is deleted from both
// keys instead (ValueGone when neither held it).
StartupChange ChangeStartupEntry(const std::string& code, const std::string& name, bool enable, bool remove);

}  // namespace norvane
