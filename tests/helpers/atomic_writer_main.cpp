// Writes a file the way every data file of the program is written, for the
// test that watches the calls it makes: helper_atomic_writer <path> <text>
#include <cstdio>

#include "platform/atomic_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: helper_atomic_writer <path> <text>\n");
    return 2;
  }
  try {
    norvane::WriteFileAtomically(argv[1], argv[2]);
  } catch (const norvane::AtomicWriteError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
