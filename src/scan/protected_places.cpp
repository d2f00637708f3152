/*
 * Decides by text alone whether a path names a protected file or folder. ComparablePath brings a
 * path into one spelling; the constructor stores its sets in that form and the queries convert
 * their argument the same way, so a lookup is an exact string match.
 */
#include "scan/protected_places.h"

#include <iterator>

#include "base/path_text.h"

namespace norvane {

// Names added here must be lower case, since they are compared with text that ComparablePath has
// lower-cased.
const char* const kProtectedSystemFileNames[] = {
    "smss.exe",     "csrss.exe",    "wininit.exe",  "winlogon.exe", "services.exe", "lsass.exe",    "lsm.exe",
    "svchost.exe",  "userinit.exe", "dwm.exe",      "explorer.exe", "taskhost.exe", "conhost.exe",  "spoolsv.exe",
    "ntoskrnl.exe", "hal.dll",      "ntdll.dll",    "kernel32.dll", "kernelbase.dll", "user32.dll", "gdi32.dll",
    "advapi32.dll", "shell32.dll",  "msvcrt.dll",   "ole32.dll",    "rpcrt4.dll",
};
const std::size_t kProtectedSystemFileNameCount = std::size(kProtectedSystemFileNames);

// Expects a bare name: "LSASS.EXE." matches, but "c:\x\lsass.exe" does not, because the folder
// stays in the compared text.
bool IsProtectedSystemFileName(const std::string& fileName) {
  const std::string lower = ComparablePath(fileName);
  for (const char* name : kProtectedSystemFileNames) {
    if (lower == name) return true;
  }
  return false;
}

namespace {

// Windows ignores dots and spaces at the end of a path component.
std::string WithoutTrailingDotsAndSpaces(std::string component) {
  while (!component.empty() && (component.back() == '.' || component.back() == ' ')) component.pop_back();
  return component;
}

bool IsDriveRoot(const std::string& comparable) {
  return comparable == "\\" ||
         (comparable.size() == 2 && comparable[1] == ':' && comparable[0] >= 'a' && comparable[0] <= 'z');
}

}  // namespace

std::string ComparablePath(const std::string& path) {
  std::string text = path;
  // Dropped first, so that "\\?\C:\Windows" and "C:\Windows" end up alike and the prefix is not
  // taken for the start of a network path.
  if (StartsWith(text, "\\\\?\\") || StartsWith(text, "\\\\.\\")) text = text.substr(4);
  text = ToLowerAscii(text);
  for (char& c : text) {
    if (c == '/') c = '\\';
  }

  std::string head;  // what no ".." may climb above
  std::size_t at = 0;
  if (StartsWith(text, "\\\\")) {
    head = "\\\\";
    at = 2;
  } else if (StartsWith(text, "\\")) {
    head = "\\";
    at = 1;
  }

  std::vector<std::string> parts;
  // at goes one past the end after the last part, which stops the loop; a trailing backslash gives
  // one more, empty part that is dropped.
  while (at <= text.size()) {
    std::size_t end = text.find('\\', at);
    if (end == std::string::npos) end = text.size();
    const std::string raw = text.substr(at, end - at);
    at = end + 1;
    // "." and ".." must be recognised before trimming, which would reduce both to nothing.
    // "C:/Windows//System32/../Foo. " thus becomes "c:\windows\foo".
    if (raw == ".") continue;
    if (raw == "..") {
      // Never above a drive ("c:") or the start of the path.
      if (!parts.empty() && !(parts.size() == 1 && EndsWith(parts[0], ":"))) parts.pop_back();
      continue;
    }
    const std::string part = WithoutTrailingDotsAndSpaces(raw);
    if (!part.empty()) parts.push_back(part);
  }

  std::string out = head;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += parts[i];
  }
  return out;
}

ProtectedPlaces::ProtectedPlaces(const ProtectedFolders& folders) {
  std::vector<std::string> systemFolders = {folders.windows, folders.system};
  if (!folders.windows.empty()) {
    systemFolders.push_back(folders.windows + "\\System32");
    systemFolders.push_back(folders.windows + "\\SysWOW64");
  }
  for (const std::string& folder : systemFolders) {
    // An empty folder would otherwise add keys such as "\lsass.exe".
    if (folder.empty()) continue;
    const std::string base = ComparablePath(folder);
    for (const char* name : kProtectedSystemFileNames) files_.insert(base + "\\" + name);
  }

  std::vector<std::string> protectedFolders = systemFolders;
  protectedFolders.insert(protectedFolders.end(), folders.programFiles.begin(), folders.programFiles.end());
  protectedFolders.insert(protectedFolders.end(), folders.profiles.begin(), folders.profiles.end());
  protectedFolders.push_back(folders.programFolder);
  for (const std::string& folder : protectedFolders) {
    std::string key = ComparablePath(folder);
    // The folder and every parent up to its drive.
    while (!key.empty()) {
      folders_.insert(key);
      const std::size_t cut = key.rfind('\\');
      if (cut == std::string::npos || cut < 2) break;
      key.resize(cut);
    }
  }

  // The closing backslash keeps "c:\app" from also covering "c:\apples\x.exe". An unknown folder
  // leaves the text empty, which IsProtectedFile must test for, as every path starts with the
  // empty text.
  if (!folders.programFolder.empty()) programFolder_ = ComparablePath(folders.programFolder) + "\\";
}

bool ProtectedPlaces::IsProtectedFile(const std::string& path) const {
  const std::string key = ComparablePath(path);
  if (key.empty()) return false;
  if (files_.count(key) != 0) return true;
  return !programFolder_.empty() && StartsWith(key, programFolder_);
}

bool ProtectedPlaces::IsProtectedFolder(const std::string& path) const {
  const std::string key = ComparablePath(path);
  if (key.empty()) return false;
  return IsDriveRoot(key) || folders_.count(key) != 0;
}

}  // namespace norvane
