// What the benchmark tools share: medians of timed rounds, the plain ReadFile
// loop that file hashing is measured against, and the row that scripts/bench
// collects into its table.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <tomcrypt.h>

namespace norvane::bench {

template <typename Work>
double SecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The machine is shared: the median of the rounds stands up to a few bad ones.
inline double MedianOf(std::vector<double> seconds) {
  if (seconds.empty()) return 0;
  std::sort(seconds.begin(), seconds.end());
  const std::size_t middle = seconds.size() / 2;
  return seconds.size() % 2 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
}

// libtomcrypt's MD5 over ReadFile into one reused buffer of blockSize bytes:
// the least a file hash can do. The 32 lower-case hex digits, or "" when the
// file cannot be read.
inline std::string ReadLoopMd5Text(const std::string& path, std::size_t blockSize) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::vector<unsigned char> buffer(blockSize);
  hash_state state;
  md5_init(&state);
  bool ok = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    md5_process(&state, buffer.data(), got);
  }
  CloseHandle(file);
  unsigned char digest[16];
  md5_done(&state, digest);
  if (!ok) return "";
  std::string text;
  char hex[3];
  for (unsigned char b : digest) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    text += hex;
  }
  return text;
}

// One row of scripts/bench's table; the ratio is written as the target reads.
inline void PrintBenchRow(const char* work, double ours, double floor, double ratio, const char* target) {
  std::printf("bench-row: %s|%.3f|%.3f|%.2f|%s\n", work, ours, floor, ratio, target);
}

}  // namespace norvane::bench
