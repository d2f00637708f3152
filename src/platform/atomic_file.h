// Writing a whole file so that readers see either the old content or the new,
// never half of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace norvane {

class AtomicWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes to a temporary file beside path, flushes it, then replaces path in one
// step. On failure the temporary file is removed, path keeps its old content
// and AtomicWriteError says what failed.
void WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size);
void WriteFileAtomically(const std::string& path, const std::string& content);

// Puts a complete temporary file in path's place in one step (replacing what
// is there). On failure throws AtomicWriteError and leaves both files as they were.
void ReplaceFileWith(const std::string& temporary, const std::string& path);

}  // namespace norvane
