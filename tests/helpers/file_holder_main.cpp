// Holds a file open without delete sharing, so that nobody can delete it while
// this program runs: the fix's failure path needs such a file. Usage:
//   helper_file_holder <path> [seconds]
// Once the file is open it sets the event "nv_file_holder_<its process id>",
// then sleeps until it is ended (or after the seconds, two minutes by default,
// in case a test cannot end it).
#include <windows.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const std::string eventName = "nv_file_holder_" + std::to_string(GetCurrentProcessId());
  HANDLE ready = CreateEventA(nullptr, TRUE, TRUE, eventName.c_str());
  const unsigned long seconds = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 120;
  Sleep(seconds * 1000);
  if (ready) CloseHandle(ready);
  CloseHandle(file);
  return 0;
}
