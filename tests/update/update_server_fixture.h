// What with_update_server.sh hands a test: the loopback server, with one
// published tree per case under /TREE, and the run's folder of keys and trees.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/data_file.h"
#include "database/database_text.h"
#include "update/signature_check.h"

namespace norvane::testing {

inline std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The base address under which a tree is served: "http://127.0.0.1:PORT/TREE".
inline std::string ServerFor(const std::string& tree) { return Environment("NORVANE_UPDATE_SERVER") + "/" + tree; }
// A file of the run's folder: "maker.der", "trees\\full\\updr2\\files2.htm"...
inline std::string WorkFile(const std::string& name) { return Environment("NORVANE_UPDATE_WORK") + "\\" + name; }
inline std::string TreeFile(const std::string& tree, const std::string& name) {
  return WorkFile("trees\\" + tree + "\\updr2\\" + name);
}
inline std::vector<std::uint8_t> MakerKey() { return ReadFileBytes(WorkFile("maker.der")); }

inline void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void RequireServer() {
  if (Environment("NORVANE_UPDATE_SERVER").empty()) GTEST_SKIP() << "run through with_update_server.sh";
}

// A fixture database text packed as the program writes one (plain form).
inline std::vector<std::uint8_t> PackedFixture(const std::string& name) {
  const auto text = ReadFileBytes(std::string(NORVANE_SOURCE_DIR) + "/tests/update/fixtures/" + name);
  return EncodePlainDataFile(DatabaseTextToPlain(std::string(text.begin(), text.end())));
}

}  // namespace norvane::testing
