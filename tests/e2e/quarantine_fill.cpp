// Fills the quarantine of a program folder as a scan's "Add to Quarantine" of an
// earlier run would, for the end-to-end test of the Quarantine Manager:
//   nvquarantine_fill <program folder> <task name> <file>...
// Exit code 0 when every file was added.
#include <cstdio>
#include <string>

#include "quarantine/quarantine_coding.h"
#include "quarantine/quarantine_store.h"
#include "scan/file_tests.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: nvquarantine_fill <program folder> <task name> <file>...\n");
    return 2;
  }
  norvane::QuarantineStore store(argv[1], norvane::kDefaultQuarantinePassword);
  int failures = 0;
  for (int i = 3; i < argc; ++i) {
    const norvane::AddResult result = store.AddToQuarantine(argv[i], argv[2], norvane::FileMd5Text(argv[i]));
    if (result != norvane::AddResult::Added) {
      std::fprintf(stderr, "nvquarantine_fill: not added (%d): %s\n", static_cast<int>(result), argv[i]);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
