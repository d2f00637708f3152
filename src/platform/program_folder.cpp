/*
 * Finds the running executable through the system, not the working directory, and cuts its folder
 * from that path.
 */
#include "platform/program_folder.h"

#include <windows.h>

#include <vector>

namespace norvane {

std::string ExecutablePath() {
  // GetModuleFileNameA truncates silently; grow until the whole path fits.
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A truncated path returns the full buffer size, so only a smaller count proves a fit.
    if (n < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramFolder() {
  const std::string exe = ExecutablePath();
  const auto slash = exe.find_last_of('\\');
  // "C:\App\a.exe" gives "C:\App\".
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace norvane
