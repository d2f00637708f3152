// md5bench FILE [rounds]: times FileMd5Text on FILE (read once first, so that
// it is in the cache) against libtomcrypt's MD5 over a plain ReadFile loop in
// blocks of 1, 2 and 4 MiB, rounds of each in turn (5 by default), and prints
// the medians. The fastest loop is the floor; the ratio is the floor's time
// over ours, so 1 means as fast as the loop. Run it through scripts/bench-md5.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchsupport/bench_support.h"
#include "scan/file_tests.h"

namespace norvane {
namespace {

int Run(const std::string& path, int rounds) {
  const std::size_t loopBlocks[] = {1u << 20, 2u << 20, 4u << 20};
  const std::string expected = bench::ReadLoopMd5Text(path, 1u << 20);   // also brings the file into the cache
  if (expected.empty()) {
    std::fprintf(stderr, "md5bench: cannot read %s\n", path.c_str());
    return 2;
  }
  const double megabytes = static_cast<double>(FileSize(path)) / (1 << 20);

  std::vector<double> ours;
  std::vector<std::vector<double>> loops(std::size(loopBlocks));
  bool same = true;
  for (int round = 0; round < rounds; ++round) {
    std::string text;
    ours.push_back(bench::SecondsOf([&] { text = FileMd5Text(path); }));
    same = same && text == expected;
    for (std::size_t i = 0; i < std::size(loopBlocks); ++i) {
      loops[i].push_back(bench::SecondsOf([&] { text = bench::ReadLoopMd5Text(path, loopBlocks[i]); }));
      same = same && text == expected;
    }
  }
  if (!same) {
    std::fprintf(stderr, "md5bench: the digests differ\n");
    return 1;
  }

  const double our = bench::MedianOf(ours);
  double floor = 1e30;
  std::printf("file: %.0f MiB, md5 %s, median of %d rounds\n", megabytes, expected.c_str(), rounds);
  for (std::size_t i = 0; i < std::size(loopBlocks); ++i) {
    const double loop = bench::MedianOf(loops[i]);
    floor = std::min(floor, loop);
    std::printf("ReadFile loop, %zu MiB blocks: %8.1f ms  %6.0f MiB/s\n", loopBlocks[i] >> 20, loop * 1000,
                megabytes / loop);
  }
  std::printf("FileMd5Text:                 %8.1f ms  %6.0f MiB/s  ratio %.2f (fastest loop's time / ours)\n",
              our * 1000, megabytes / our, floor / our);
  const std::string work = "File MD5, " + std::to_string(static_cast<int>(megabytes + 0.5)) + " MiB cached";
  bench::PrintBenchRow(work.c_str(), our, floor, floor / our, ">= 0.95");
  return 0;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: md5bench FILE [rounds]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  return norvane::Run(argv[1], rounds);
}
