// quarantinebench [megabytes [rounds]]: times keeping a file in the quarantine
// and putting it back, side by side with the least each must do, measured in
// the same rounds:
//   add      the system's CopyFileA of the file, plus the coding of its bytes in
//            memory (the cipher the format fixes);
//   restore  the same, plus one MD5 pass over the file (the check of what was
//            written).
// A 64 MiB file of pseudo-random bytes by default, the median of 5 rounds, each
// round taking every measurement in turn. Prints the times, the ratios and the
// rows of scripts/bench's table. Run it through scripts/bench-quarantine, in a
// throwaway Wine prefix.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "benchsupport/bench_support.h"
#include "quarantine/quarantine_coding.h"
#include "quarantine/quarantine_store.h"
#include "scan/md5_text.h"

namespace norvane {
namespace {

std::string MakeScratchFolder() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string folder = std::string(temp) + "norvane-qbench-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "program").c_str(), nullptr);
  CreateDirectoryA((folder + "restored").c_str(), nullptr);
  return folder;
}

// The flush that puts a written file on the disk, alone: part of what the
// store does and CopyFileA does not.
double FlushSeconds(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  const double seconds = bench::SecondsOf([&] { FlushFileBuffers(file); });
  CloseHandle(file);
  return seconds;
}

int Run(int megabytes, int rounds) {
  const std::string folder = MakeScratchFolder();
  const std::string source = folder + "sample.bin";
  const std::string copy = folder + "restored\\copy.bin";
  const std::string restoredFolder = folder + "restored\\";
  const std::string restored = restoredFolder + "sample.bin";

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(megabytes) << 20);
  std::mt19937 random(12345);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  {
    std::FILE* file = std::fopen(source.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return 2;
    std::fclose(file);
  }
  const std::string md5 = Md5TextOf(bytes.data(), bytes.size());
  // Coded in place round after round: the coding costs the same whatever the bytes.
  std::vector<std::uint8_t> coded = bytes;

  QuarantineStore store(folder + "program\\", kDefaultQuarantinePassword);
  std::vector<double> copies, codings, hashes, flushes, adds, restores;
  bool ok = true;
  for (int round = 0; round < rounds && ok; ++round) {
    copies.push_back(bench::SecondsOf([&] { ok = ok && CopyFileA(source.c_str(), copy.c_str(), FALSE); }));
    flushes.push_back(FlushSeconds(copy));
    DeleteFileA(copy.c_str());
    codings.push_back(bench::SecondsOf(
        [&] { QuarantineCoding(kDefaultQuarantinePassword, CodingDirection::Store).Code(coded.data(), coded.size()); }));
    hashes.push_back(bench::SecondsOf([&] { ok = ok && bench::ReadLoopMd5Text(source, 1u << 20) == md5; }));

    adds.push_back(bench::SecondsOf([&] { ok = ok && store.AddToQuarantine(source, "bench", md5) == AddResult::Added; }));
    // Removing the entry readies the next round, and the stored copy is gone
    // before the restore below adds it again.
    ok = ok && store.RemoveFromQuarantine(source);

    ok = ok && store.AddToQuarantine(source, "bench", md5) == AddResult::Added;
    restores.push_back(bench::SecondsOf(
        [&] { ok = ok && store.RestoreFromQuarantine(source, restoredFolder) == RestoreResult::Restored; }));
    DeleteFileA(restored.c_str());
  }
  DeleteFileA(source.c_str());
  if (!ok) {
    std::fprintf(stderr, "quarantinebench: a round failed\n");
    return 1;
  }

  const double copySeconds = bench::MedianOf(copies), codingSeconds = bench::MedianOf(codings);
  const double hashSeconds = bench::MedianOf(hashes);
  const double addSeconds = bench::MedianOf(adds), restoreSeconds = bench::MedianOf(restores);
  const double addFloor = copySeconds + codingSeconds;
  const double restoreFloor = addFloor + hashSeconds;
  std::printf("file: %d MiB, median of %d rounds\n", megabytes, rounds);
  std::printf("CopyFileA:                 %8.1f ms\n", copySeconds * 1000);
  std::printf("coding in memory:          %8.1f ms\n", codingSeconds * 1000);
  std::printf("MD5 pass over the file:    %8.1f ms\n", hashSeconds * 1000);
  std::printf("(FlushFileBuffers of it:   %8.1f ms, in neither floor)\n", bench::MedianOf(flushes) * 1000);
  std::printf("AddToQuarantine:           %8.1f ms  ratio %.2f to copy + coding\n", addSeconds * 1000,
              addSeconds / addFloor);
  std::printf("RestoreFromQuarantine:     %8.1f ms  ratio %.2f to copy + coding + MD5 (MD5 checked)\n",
              restoreSeconds * 1000, restoreSeconds / restoreFloor);
  const std::string size = std::to_string(megabytes) + " MiB";
  bench::PrintBenchRow(("Quarantine add, " + size).c_str(), addSeconds, addFloor, addSeconds / addFloor, "<= 1.15");
  bench::PrintBenchRow(("Quarantine restore, " + size + ", MD5 checked").c_str(), restoreSeconds, restoreFloor,
                       restoreSeconds / restoreFloor, "<= 1.15");
  return 0;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv) {
  const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 64;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  return norvane::Run(megabytes, rounds);
}
