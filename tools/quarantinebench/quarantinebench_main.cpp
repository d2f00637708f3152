// quarantinebench [megabytes [rounds]]: times keeping a file in the quarantine
// and putting it back, side by side with two baselines: the system's own
// CopyFileA of the same file, and the coding of its bytes in memory (the
// cipher the format fixes). The least either direction must do is both. A
// 64 MiB file of pseudo-random bytes by default, best of 5 rounds each.
// Prints the times and the ratios against the sum of the baselines. Run it through
// scripts/bench-quarantine, in a throwaway Wine prefix.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "quarantine/quarantine_coding.h"
#include "quarantine/quarantine_store.h"
#include "scan/md5_text.h"

namespace norvane {
namespace {

double BestSeconds(int rounds, const std::function<bool()>& round, const std::function<void()>& after) {
  double best = 1e30;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!round()) return -1;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    after();
  }
  return best;
}

std::string MakeScratchFolder() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string folder = std::string(temp) + "norvane-qbench-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "program").c_str(), nullptr);
  CreateDirectoryA((folder + "restored").c_str(), nullptr);
  return folder;
}

int Run(int megabytes, int rounds) {
  const std::string folder = MakeScratchFolder();
  const std::string source = folder + "sample.bin";
  const std::string copy = folder + "restored\\copy.bin";
  const std::string restoredFolder = folder + "restored\\";

  std::string bytes(static_cast<std::size_t>(megabytes) << 20, '\0');
  std::mt19937 random(12345);
  for (char& c : bytes) c = static_cast<char>(random());
  {
    std::FILE* file = std::fopen(source.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return 2;
    std::fclose(file);
  }
  const std::string md5 = Md5TextOf(bytes);

  QuarantineStore store(folder + "program\\", kDefaultQuarantinePassword);
  const double copySeconds = BestSeconds(
      rounds, [&] { return CopyFileA(source.c_str(), copy.c_str(), FALSE) != FALSE; },
      [&] { DeleteFileA(copy.c_str()); });

  const double codingSeconds = BestSeconds(
      rounds,
      [&] {
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        QuarantineCoding(kDefaultQuarantinePassword, CodingDirection::Store).Code(data.data(), data.size());
        return true;
      },
      [] {});

  // Each add is undone by removing its entry, so the next round adds again.
  const double addSeconds = BestSeconds(
      rounds, [&] { return store.AddToQuarantine(source, "bench", md5) == AddResult::Added; },
      [&] {
        store.RemoveFromQuarantine(source);
        store.SaveQuarantineIndex(store.IndexPath());
      });

  // Each restore needs a stored copy: added before the timed part.
  double restoreSeconds = 1e30;
  for (int i = 0; i < rounds && restoreSeconds >= 0; ++i) {
    if (store.AddToQuarantine(source, "bench", md5) != AddResult::Added) return 2;
    const auto start = std::chrono::steady_clock::now();
    if (store.RestoreFromQuarantine(source, restoredFolder) != RestoreResult::Restored) restoreSeconds = -1;
    else restoreSeconds = std::min(restoreSeconds,
                                   std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    DeleteFileA((restoredFolder + "sample.bin").c_str());
  }

  DeleteFileA(source.c_str());
  if (copySeconds <= 0 || addSeconds < 0 || restoreSeconds < 0) {
    std::fprintf(stderr, "quarantinebench: a round failed\n");
    return 1;
  }
  std::printf("file: %d MiB, best of %d rounds\n", megabytes, rounds);
  const double baseline = copySeconds + codingSeconds;
  std::printf("CopyFileA:                 %8.1f ms\n", copySeconds * 1000);
  std::printf("coding in memory:          %8.1f ms\n", codingSeconds * 1000);
  std::printf("AddToQuarantine:           %8.1f ms  ratio %.2f to copy + coding\n", addSeconds * 1000,
              addSeconds / baseline);
  std::printf("RestoreFromQuarantine:     %8.1f ms  ratio %.2f to copy + coding (MD5 checked)\n",
              restoreSeconds * 1000, restoreSeconds / baseline);
  return 0;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv) {
  const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 64;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  return norvane::Run(megabytes, rounds);
}
