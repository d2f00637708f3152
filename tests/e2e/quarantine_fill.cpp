// Fills the quarantine of a program folder as a scan's "Add to Quarantine" of an
// earlier run would, for the end-to-end test of the Quarantine Manager and for
// the store's test of two programs adding at once:
//   nvquarantine_fill [--after EVENT] <program folder> <task name> <file>...
// With --after it first waits (30 s at most) for the named event, so that two
// of them can be let go together. Exit code 0 when every file was added.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "quarantine/quarantine_coding.h"
#include "quarantine/quarantine_store.h"
#include "scan/file_tests.h"

namespace {

bool WaitForStartSignal(const char* eventName) {
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, eventName);
  if (!event) return false;
  const bool signalled = WaitForSingleObject(event, 30000) == WAIT_OBJECT_0;
  CloseHandle(event);
  return signalled;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--after") == 0) {
    if (!WaitForStartSignal(argv[2])) {
      std::fprintf(stderr, "nvquarantine_fill: no start signal %s\n", argv[2]);
      return 2;
    }
    first = 3;
  }
  if (argc - first < 3) {
    std::fprintf(stderr, "usage: nvquarantine_fill [--after EVENT] <program folder> <task name> <file>...\n");
    return 2;
  }
  norvane::QuarantineStore store(argv[first], norvane::kDefaultQuarantinePassword);
  int failures = 0;
  for (int i = first + 2; i < argc; ++i) {
    const norvane::AddResult result = store.AddToQuarantine(argv[i], argv[first + 1], norvane::FileMd5Text(argv[i]));
    if (result != norvane::AddResult::Added) {
      std::fprintf(stderr, "nvquarantine_fill: not added (%d): %s\n", static_cast<int>(result), argv[i]);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
