/*
 * Reads and replaces ini files on disk, while the rules for their lines come from IniStartupLines
 * and RewriteIniText. A change loads the whole file, rewrites the text in memory, writes it to a
 * second file and moves that over the first. The order matters: until the move, the old file has
 * not been touched.
 */
#include "systools/ini_entries.h"

#include <windows.h>

#include "platform/unique_handle.h"

namespace norvane {
namespace {

std::string ReadWholeFile(const std::string& path) {
  UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw IniFileError("Cannot open file \"" + path + "\"");
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr))
      throw IniFileError("Cannot read file \"" + path + "\"");
    // ReadFile reports the end of a file as success with zero bytes, so this is the normal way
    // out; an empty file gives the empty text.
    if (read == 0) return text;
    text.append(buffer, read);
  }
}

void WriteWholeFile(const std::string& path, const std::string& text) {
  UniqueFileHandle file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw IniFileError("Cannot create file \"" + path + "\"");
  DWORD written = 0;
  if (!text.empty() &&
      (!WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
       written != text.size()))
    throw IniFileError("Cannot write file \"" + path + "\"");
  // Flushed here, before ChangeIniLine moves the file into place, so that the ini file's name does
  // not come to stand for data not yet on disk.
  if (!FlushFileBuffers(file.Get())) throw IniFileError("Cannot write file \"" + path + "\"");
}

}  // namespace

std::optional<std::string> WindowsIniPath(const std::string& file) {
  char folder[MAX_PATH + 1] = {};
  const UINT n = GetWindowsDirectoryA(folder, MAX_PATH);
  // If the buffer is too small, the call returns the size it needs rather than a copied length, so
  // a large n means that folder holds no usable path.
  if (n == 0 || n >= MAX_PATH) return std::nullopt;
  return std::string(folder, n) + "\\" + file;
}

std::vector<IniStartupLine> ScanIniFile(const std::string& path) { return IniStartupLines(ReadWholeFile(path)); }

void ChangeIniLine(const std::string& path, const std::string& oldLine, const std::string& newLine) {
  const std::string text = RewriteIniText(ReadWholeFile(path), oldLine, newLine);
  // In the same folder and so on the same volume, which the move needs because
  // MOVEFILE_COPY_ALLOWED is not given. A ".new" file left by an earlier failure is overwritten.
  const std::string fresh = path + ".new";
  WriteWholeFile(fresh, text);
  // One step: the ini file is never missing, not even for a moment.
  if (!MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw IniFileError("Cannot replace file \"" + path + "\"");
}

}  // namespace norvane
