#include "platform/atomic_file.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace norvane {
namespace {

bool ReplaceWith(const std::string& temporary, const std::string& path) {
#ifdef _WIN32
  // rename() refuses an existing target on Windows; MoveFileEx replaces it.
  return MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(temporary.c_str(), path.c_str()) == 0;
#endif
}

bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifndef _WIN32
  fsync(fileno(file));
#endif
  return true;
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) throw AtomicWriteError("Cannot create " + temporary);
  const bool written = (size == 0 || std::fwrite(data, 1, size, file) == size) && FlushToDisk(file);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    throw AtomicWriteError("Cannot write " + temporary);
  }
  if (!ReplaceWith(temporary, path)) {
    std::remove(temporary.c_str());
    throw AtomicWriteError("Cannot replace " + path);
  }
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
  WriteFileAtomically(path, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
}

}  // namespace norvane
