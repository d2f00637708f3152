// The benchmark's threat database and the machine state its hits need.
#pragma once

#include <string>
#include <vector>

namespace norvane {

struct BenchPlan {
  std::vector<std::string> lines;         // the database, header and terminator excluded
  std::vector<std::string> files;         // hit files, relative to the bench root
  std::vector<std::string> windowsFiles;  // hit files below the Windows folder's Temp
  std::vector<std::string> programs;      // helper programs to start, relative to the bench root
  int records = 0;
  int plantedHits = 0;  // records that should give a hit
};

// The sections, kinds and counts of the database; the MD5-only records that
// should hit name md5s[i] (the digests of programs, in their order).
BenchPlan MakeBenchPlan(int records, const std::vector<std::string>& programMd5s);

// The database text: header, the plan's lines, terminator. With a kind given,
// only that kind's records (and every marker line).
std::string BenchDatabaseText(const BenchPlan& plan, const std::string& onlyKind = "");

// The helper programs the plan starts, relative to the bench root.
std::vector<std::string> BenchPrograms();

}  // namespace norvane
