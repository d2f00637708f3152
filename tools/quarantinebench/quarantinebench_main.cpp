// quarantinebench [--profile] [megabytes [rounds]]: times keeping a file in
// the quarantine and putting it back, side by side with the least each must do,
// measured in the same rounds:
//   add      the system's CopyFileA of the file, plus the coding of its bytes in
//            memory in the storing direction (the cipher the format fixes);
//   restore  CopyFileA, the coding in the restoring direction, plus one MD5
//            pass over the file (the check of what was written).
// A 64 MiB file of pseudo-random bytes by default, the median of 5 rounds, each
// round taking every measurement in turn. Prints the times, the ratios and the
// rows of scripts/bench's table. With --profile it also prints where the time
// of each goes, step by step, and what the block copy costs alone and with each
// of its filters. Run it through scripts/bench-quarantine, in a throwaway Wine
// prefix.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "benchsupport/bench_support.h"
#include "quarantine/quarantine_coding.h"
#include "quarantine/quarantine_store.h"
#include "scan/md5_text.h"
#include "ui/message_pump.h"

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

// The steps of one store call as the store names them, each with its seconds,
// and what follows the last named step (returning, tidying up).
class StepClock {
 public:
  quarantine_io::StepEnded Listener() {
    return [this](const char* step) { Ended(step); };
  }
  template <typename Work>
  void Time(Work&& work) {
    last_ = std::chrono::steady_clock::now();
    work();
    Ended("(rest of the call)");
  }
  // Medians per step, in the order the steps came.
  void Print(const char* title) const {
    std::printf("%s, step by step (medians):\n", title);
    double total = 0;
    for (const std::string& step : order_) {
      const double seconds = bench::MedianOf(seconds_.at(step));
      total += seconds;
      std::printf("  %-34s %8.1f ms\n", step.c_str(), seconds * 1000);
    }
    std::printf("  %-34s %8.1f ms\n", "(sum of the medians)", total * 1000);
  }

 private:
  void Ended(const char* step) {
    const auto now = std::chrono::steady_clock::now();
    if (!seconds_.count(step)) order_.push_back(step);
    seconds_[step].push_back(std::chrono::duration<double>(now - last_).count());
    last_ = now;
  }

  std::chrono::steady_clock::time_point last_;
  std::vector<std::string> order_;
  std::map<std::string, std::vector<double>> seconds_;
};

// The block copy's own split of an add's or a restore's copy: what each thread
// did and how long it waited for the other, medians over the rounds.
class CopyCostsTable {
 public:
  void Add(const quarantine_io::BlockCopyCosts& costs) { rounds_.push_back(costs); }
  void Print(const char* title) const {
    using Costs = quarantine_io::BlockCopyCosts;
    const struct {
      const char* name;
      double Costs::*seconds;
    } rows[] = {{"whole copy", &Costs::whole},
                {"caller: starting (buffers, threads)", &Costs::starting},
                {"caller: waiting for a read transfer", &Costs::waitingForReads},
                {"caller: taking the lock", &Costs::locking},
                {"caller: handing back, waking", &Costs::handingBack},
                {"caller: filter and turns", &Costs::filtering},
                {"caller: waiting for the last writes", &Costs::waitingForWrites},
                {"caller: last flush", &Costs::finalFlush},
                {"copy thread: reading", &Costs::reading},
                {"copy thread: shown as read (MD5)", &Costs::showingAsRead},
                {"copy thread: writing", &Costs::writing},
                {"copy thread: shown as written (MD5)", &Costs::showingAsWritten},
                {"flushes on the way", &Costs::flushingAlong},
                {"copy thread: idle", &Costs::ioIdle}};
    std::printf("%s, the copy's split (medians):\n", title);
    for (const auto& row : rows) {
      std::vector<double> seconds;
      for (const Costs& round : rounds_) seconds.push_back(round.*row.seconds);
      std::printf("  %-38s %8.1f ms\n", row.name, bench::MedianOf(seconds) * 1000);
    }
    const struct {
      const char* name;
      int Costs::*count;
    } counts[] = {{"transfers", &Costs::transfers},
                  {"times the caller waited for a read", &Costs::callerWaits},
                  {"flushes on the way", &Costs::flushesAlong}};
    for (const auto& row : counts) {
      std::vector<double> values;
      for (const Costs& round : rounds_) values.push_back(round.*row.count);
      std::printf("  %-38s %8.0f\n", row.name, bench::MedianOf(values));
    }
  }

 private:
  std::vector<quarantine_io::BlockCopyCosts> rounds_;
};

// What the copy's turns cost beside the coding itself: the storing coding of
// the whole file in memory in one call, in calls of one transfer through the
// copy's filter, and in 4 KiB calls through it, without and with the window's
// paced pump between them (as the program copies). Each round takes them in a
// turned order, so that none always comes first.
void PrintPerBlockCalls(std::vector<std::uint8_t>& bytes, int rounds) {
  using namespace quarantine_io;
  const auto inCalls = [&](std::size_t callSize, bool pump) {
    return bench::SecondsOf([&] {
      QuarantineCoding coding(kDefaultQuarantinePassword, CodingDirection::Store);
      const BlockFilter filter = [&](std::uint8_t* data, std::size_t size) { coding.Code(data, size); };
      const BetweenBlocks between = pump ? BetweenBlocks(ui::PacedMessagePump()) : BetweenBlocks();
      for (std::size_t at = 0; at < bytes.size(); at += callSize) {
        if (between) between();
        filter(bytes.data() + at, std::min(callSize, bytes.size() - at));
      }
    });
  };
  const struct {
    const char* name;
    std::size_t callSize;
    bool pump;
  } variants[] = {{"in one call", bytes.size(), false},
                  {"per transfer, through the filter", kCopyTransferSize, false},
                  {"per block, through the filter", kCopyBlockSize, false},
                  {"per block, filter and paced pump", kCopyBlockSize, true}};
  constexpr std::size_t kVariants = sizeof variants / sizeof variants[0];
  std::vector<double> seconds[kVariants];
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < kVariants; ++i) {
      const std::size_t v = (i + round) % kVariants;
      seconds[v].push_back(inCalls(variants[v].callSize, variants[v].pump));
    }
  }
  std::printf("storing coding in memory (medians):\n");
  for (std::size_t v = 0; v < kVariants; ++v) {
    std::printf("  %-38s %8.1f ms\n", variants[v].name, bench::MedianOf(seconds[v]) * 1000);
  }
}

// The block copy alone and with each filter the store puts on it, so that the
// copy's share splits into reading and writing, coding and hashing. One call
// is one round of each.
class BlockCopyProfile {
 public:
  void Round(const std::string& source, const std::string& copy) {
    using namespace quarantine_io;
    const struct {
      const char* name;
      bool code, hash;
    } variants[] = {{"copy, no filter", false, false},
                    {"copy, coding", true, false},
                    {"copy, MD5 as written", false, true},
                    {"copy, coding, MD5 as written", true, true}};
    for (const auto& v : variants) {
      Add(v.name, bench::SecondsOf([&] {
            QuarantineCoding coding(kDefaultQuarantinePassword, CodingDirection::Restore);
            Md5Digest digest;
            CopyObservers observers;
            if (v.hash) observers.asWritten = [&](const std::uint8_t* data, std::size_t size) { digest.Feed(data, size); };
            CopyFileInBlocks(
                source, copy,
                [&](std::uint8_t* data, std::size_t size) {
                  if (v.code) coding.Code(data, size);
                },
                {}, observers);
            digest.FinishText();
          }));
      DeleteFileA(copy.c_str());
    }
  }
  void Print() const {
    std::printf("block copy (%zu KiB transfers, %zu-byte blocks), flush included (medians):\n",
                quarantine_io::kCopyTransferSize >> 10, quarantine_io::kCopyBlockSize);
    for (const std::string& name : order_) {
      std::printf("  %-34s %8.1f ms\n", name.c_str(), bench::MedianOf(seconds_.at(name)) * 1000);
    }
  }

 private:
  void Add(const std::string& name, double seconds) {
    if (!seconds_.count(name)) order_.push_back(name);
    seconds_[name].push_back(seconds);
  }
  std::vector<std::string> order_;
  std::map<std::string, std::vector<double>> seconds_;
};

int Run(int megabytes, int rounds, bool profile) {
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
  const auto codingSeconds = [&](CodingDirection direction) {
    return bench::SecondsOf(
        [&] { QuarantineCoding(kDefaultQuarantinePassword, direction).Code(coded.data(), coded.size()); });
  };

  QuarantineStore store(folder + "program\\", kDefaultQuarantinePassword);
  StepClock addSteps, restoreSteps;
  CopyCostsTable addCopyCosts, restoreCopyCosts;
  BlockCopyProfile blockCopy;
  std::vector<double> copies, storeCodings, restoreCodings, hashes, flushes, adds, restores;
  bool ok = true;
  for (int round = 0; round < rounds && ok; ++round) {
    copies.push_back(bench::SecondsOf([&] { ok = ok && CopyFileA(source.c_str(), copy.c_str(), FALSE); }));
    flushes.push_back(FlushSeconds(copy));
    DeleteFileA(copy.c_str());
    storeCodings.push_back(codingSeconds(CodingDirection::Store));
    restoreCodings.push_back(codingSeconds(CodingDirection::Restore));
    hashes.push_back(bench::SecondsOf([&] { ok = ok && bench::ReadLoopMd5Text(source, 1u << 20) == md5; }));

    adds.push_back(bench::SecondsOf([&] { ok = ok && store.AddToQuarantine(source, "bench", md5) == AddResult::Added; }));
    // Removing the entry readies the next round, and the stored copy is gone
    // before the restore below adds it again.
    ok = ok && store.RemoveFromQuarantine(source);

    ok = ok && store.AddToQuarantine(source, "bench", md5) == AddResult::Added;
    restores.push_back(bench::SecondsOf(
        [&] { ok = ok && store.RestoreFromQuarantine(source, restoredFolder) == RestoreResult::Restored; }));
    DeleteFileA(restored.c_str());

    if (profile) {
      // Rounds of their own: the timing of each step costs a little.
      store.SetStepEnded(addSteps.Listener());
      addSteps.Time([&] { ok = ok && store.AddToQuarantine(source, "bench", md5) == AddResult::Added; });
      addCopyCosts.Add(store.LastCopyCosts());
      store.SetStepEnded(restoreSteps.Listener());
      restoreSteps.Time(
          [&] { ok = ok && store.RestoreFromQuarantine(source, restoredFolder) == RestoreResult::Restored; });
      restoreCopyCosts.Add(store.LastCopyCosts());
      store.SetStepEnded({});
      DeleteFileA(restored.c_str());
      blockCopy.Round(source, copy);
    }
  }
  if (ok && profile) {
    addSteps.Print("AddToQuarantine");
    addCopyCosts.Print("AddToQuarantine");
    restoreSteps.Print("RestoreFromQuarantine");
    restoreCopyCosts.Print("RestoreFromQuarantine");
    blockCopy.Print();
    PrintPerBlockCalls(coded, rounds);
  }
  DeleteFileA(source.c_str());
  if (!ok) {
    std::fprintf(stderr, "quarantinebench: a round failed\n");
    return 1;
  }

  const double copySeconds = bench::MedianOf(copies), hashSeconds = bench::MedianOf(hashes);
  const double storeCodingSeconds = bench::MedianOf(storeCodings);
  const double restoreCodingSeconds = bench::MedianOf(restoreCodings);
  const double addSeconds = bench::MedianOf(adds), restoreSeconds = bench::MedianOf(restores);
  // Each against the coding it must do. The restoring direction is slower: each
  // block's cipher call waits for the one before (the feedback takes its
  // output), while storing can start the next block's at once.
  const double addFloor = copySeconds + storeCodingSeconds;
  const double restoreFloor = copySeconds + restoreCodingSeconds + hashSeconds;
  std::printf("file: %d MiB, median of %d rounds\n", megabytes, rounds);
  std::printf("CopyFileA:                   %8.1f ms\n", copySeconds * 1000);
  std::printf("coding in memory, storing:   %8.1f ms\n", storeCodingSeconds * 1000);
  std::printf("coding in memory, restoring: %8.1f ms\n", restoreCodingSeconds * 1000);
  std::printf("MD5 pass over the file:      %8.1f ms\n", hashSeconds * 1000);
  std::printf("(FlushFileBuffers of it:     %8.1f ms, in neither floor)\n", bench::MedianOf(flushes) * 1000);
  std::printf("AddToQuarantine:             %8.1f ms  ratio %.2f to copy + storing coding\n", addSeconds * 1000,
              addSeconds / addFloor);
  std::printf("RestoreFromQuarantine:       %8.1f ms  ratio %.2f to copy + restoring coding + MD5 (MD5 checked);\n"
              "                                         %.2f with the storing coding in the floor instead\n",
              restoreSeconds * 1000, restoreSeconds / restoreFloor,
              restoreSeconds / (copySeconds + storeCodingSeconds + hashSeconds));
  const std::string size = std::to_string(megabytes) + " MiB";
  bench::PrintBenchRow(("Quarantine add, " + size).c_str(), addSeconds, addFloor, addSeconds / addFloor, "<= 1.15");
  bench::PrintBenchRow(("Quarantine restore, " + size + ", MD5 checked").c_str(), restoreSeconds, restoreFloor,
                       restoreSeconds / restoreFloor, "<= 1.15");
  return 0;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv) {
  const bool profile = argc > 1 && std::strcmp(argv[1], "--profile") == 0;
  if (profile) {
    --argc;
    ++argv;
  }
  const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 64;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  return norvane::Run(megabytes, rounds, profile);
}
