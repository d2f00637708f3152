/*
 * Replaces whole files by writing a sibling file first and renaming it over the target. Each
 * platform branch supplies the same two helpers, WriteToDisk and ReplaceWith, and the public
 * functions turn their false results into AtomicWriteError. The write must be flushed and its file
 * closed before the rename.
 */
#include "platform/atomic_file.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>

#include "platform/unique_handle.h"
#else
#include <unistd.h>
#endif

namespace norvane {
namespace {

#ifdef _WIN32

// The temporary file reaches the disk before it replaces the old one: after a
// power cut the file is then either old or new, never empty.
bool WriteToDisk(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // CREATE_ALWAYS empties a leftover temporary file. Share mode 0 keeps others out while the
  // handle is open, so it must be closed before ReplaceWith can move the file.
  UniqueFileHandle file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  // 2.5 GiB goes out as chunks of 1, 1 and 0.5 GiB; size 0 skips the loop and leaves an empty
  // file.
  while (size > 0) {
    // WriteFile takes 32-bit lengths.
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(file.Get(), data, chunk, &written, nullptr) || written != chunk) return false;
    data += chunk;
    size -= chunk;
  }
  return FlushFileBuffers(file.Get()) != 0;
}

bool ReplaceWith(const std::string& temporary, const std::string& path) {
  // rename() refuses an existing target on Windows; MoveFileEx replaces it.
  return MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

bool WriteToDisk(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // The order matters: fflush hands the C library's buffer to the system, and fsync then sends it
  // to the disk.
  const bool written = (size == 0 || std::fwrite(data, 1, size, file) == size) && std::fflush(file) == 0 &&
                       fsync(fileno(file)) == 0;
  // fclose stands first so that the file is closed even when writing failed.
  return std::fclose(file) == 0 && written;
}

bool ReplaceWith(const std::string& temporary, const std::string& path) {
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

#endif

}  // namespace

void WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // Staying in the target's folder keeps both names on one volume, where a rename need not copy
  // data.
  const std::string temporary = path + ".tmp";
  if (!WriteToDisk(temporary, data, size)) {
    std::remove(temporary.c_str());
    throw AtomicWriteError("Cannot write " + temporary);
  }
  if (!ReplaceWith(temporary, path)) {
    std::remove(temporary.c_str());
    throw AtomicWriteError("Cannot replace " + path);
  }
}

void ReplaceFileWith(const std::string& temporary, const std::string& path) {
  // Nothing is flushed here; the caller must have written out and closed the temporary file.
  if (!ReplaceWith(temporary, path)) throw AtomicWriteError("Cannot replace " + path);
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
  WriteFileAtomically(path, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
}

}  // namespace norvane
