// fullscanbench TREE ALERTS [ROUNDS]: the full scan of the folder TREE, looking
// for copies of every file in the folder ALERTS, against a bare FindFirstFileA /
// FindNextFileA walk of the same tree, alternately, ROUNDS times (3 by default).
// Prints the median time and files per second of each, their ratio, the cost of
// telling a folder apart by its identity, and the table row of scripts/bench.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "scan/file_tests.h"
#include "scan/full_scan.h"
#include "scan/live_full_scan_machine.h"

namespace {

using namespace norvane;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The floor: what any walk of the tree must do, with the size read as ours reads it.
void BareWalk(const std::string& folder, long long& files, long long& sizeSum) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "*.*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (entry.cFileName[0] != '.') BareWalk(folder + entry.cFileName + "\\", files, sizeSum);
    } else {
      ++files;
      sizeSum += static_cast<std::int32_t>(entry.nFileSizeLow);
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

// What the main window's sink does between entries: pending messages are taken.
class PumpingSink : public FullScanSink {
 public:
  void LogLine(const std::string&) override {}
  void StatusText(const std::string&) override { ++statusTexts; }
  void PumpMessages() override {
    ++pumps;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  void EndOfFullScan(const FullScanSummary&) override {}
  long long pumps = 0;
  long long statusTexts = 0;
};

// The live machine, counting how many folders had their identity asked and
// how long the hashing of candidates took.
class CountingMachine : public LiveFullScanMachine {
 public:
  std::optional<FolderIdentity> IdentityOf(const std::string& folder) override {
    ++identities;
    return LiveFullScanMachine::IdentityOf(folder);
  }
  std::optional<std::string> FileMd5Text(const std::string& path) override {
    ++hashes;
    const Clock::time_point start = Clock::now();
    std::optional<std::string> text = LiveFullScanMachine::FileMd5Text(path);
    hashSeconds += SecondsSince(start);
    return text;
  }
  long long identities = 0;
  long long hashes = 0;
  double hashSeconds = 0;
};

std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> paths;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return paths;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) paths.push_back(folder + entry.cFileName);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return paths;
}

void Folders(const std::string& folder, std::vector<std::string>& out) {
  out.push_back(folder);
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && entry.cFileName[0] != '.')
      Folders(folder + entry.cFileName + "\\", out);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

std::string WithBackslash(std::string path) {
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fullscanbench TREE ALERTS [ROUNDS]\n");
    return 2;
  }
  const std::string tree = WithBackslash(argv[1]);
  const std::string alertFolder = WithBackslash(argv[2]);
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

  MessageTexts texts;
  texts.AssignDefaults();
  ScanState alerted;
  for (const std::string& path : Files(alertFolder)) {
    TFileList alert;
    alert.Path = path;
    alert.VirusName = "Bench." + path.substr(alertFolder.size());
    alert.Md5 = FileMd5Text(path);
    alert.Row = static_cast<std::int32_t>(alerted.alerts.Size());
    alerted.alerts.Record(alert);
  }

  // One untimed walk, so that both timed ones find the tree in the cache.
  long long files = 0, sizeSum = 0;
  BareWalk(tree, files, sizeSum);

  std::vector<double> bareTimes, ourTimes;
  long long bareFiles = 0;
  FullScanSummary last;
  PumpingSink sink;
  long long identitiesAsked = 0;
  long long hashes = 0;
  std::vector<double> hashTimes;
  for (int round = 0; round < rounds; ++round) {
    bareFiles = 0;
    sizeSum = 0;
    Clock::time_point start = Clock::now();
    BareWalk(tree, bareFiles, sizeSum);
    bareTimes.push_back(SecondsSince(start));

    ScanState state = alerted;
    CountingMachine machine;
    sink = PumpingSink{};
    FullScanOptions options;
    options.driveRoots = {tree};
    start = Clock::now();
    last = FullScan(state, texts, machine, sink).Run(options);
    ourTimes.push_back(SecondsSince(start));
    identitiesAsked = machine.identities;
    hashes = machine.hashes;
    hashTimes.push_back(machine.hashSeconds);
  }

  // What telling folders apart costs: the identity of every folder of the tree.
  std::vector<std::string> folders;
  Folders(tree, folders);
  LiveFullScanMachine machine;
  Clock::time_point start = Clock::now();
  for (const std::string& folder : folders) machine.IdentityOf(folder);
  const double identitySeconds = SecondsSince(start);

  const double bare = Median(bareTimes);
  const double ours = Median(ourTimes);
  std::printf("tree %s: %lld files in %zu folders; %zu alerts\n", tree.c_str(), bareFiles, folders.size(),
              alerted.alerts.Size());
  std::printf("bare FindFirstFileA walk: median %.3f s, %.0f files/s\n", bare, bareFiles / bare);
  std::printf("full scan:                median %.3f s, %.0f files/s (%lld files seen, %d copies found, %lld pumps, "
              "%lld status texts)\n",
              ours, last.filesSeen / ours, static_cast<long long>(last.filesSeen), last.copiesFound, sink.pumps,
              sink.statusTexts);
  std::printf("of which hashing %lld candidates: median %.3f s\n", hashes, Median(hashTimes));
  std::printf("files per second, ours / bare: %.2f (target >= 0.8)\n", (last.filesSeen / ours) / (bareFiles / bare));
  std::printf("folder identity: %.1f us per folder, %.3f s for the tree's %zu folders; the scan asked it for %lld\n",
              identitySeconds * 1e6 / folders.size(), identitySeconds, folders.size(), identitiesAsked);
  std::printf("bench-row: Full scan, 100,000 files|%.3f|%.3f|%.2f|<= 1.25 (files/s >= 0.8 of the bare walk)\n", ours,
              bare, ours / bare);
  return last.filesSeen == bareFiles ? 0 : 1;
}
