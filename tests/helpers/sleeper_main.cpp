// A program that only waits, so tests can have processes of our own running
// under chosen names. It ends by itself after two minutes (or the number of
// seconds given as its first argument), in case a test cannot end it.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const unsigned long seconds = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 120;
  Sleep(seconds * 1000);
  return 0;
}
