/*
 * Makes a repeatable scan benchmark: database lines, the files and programs they are meant to
 * find, and counts of records and planted hits. MakeBenchPlan goes kind by kind, writing section
 * markers, filler records and records whose targets it lists alongside. BenchDatabaseText then
 * turns the lines into database text, whole or for one kind. Record order and the random sequence
 * are fixed, so the same arguments give the same plan.
 */
#include "bench_database.h"

#include <cstdint>

namespace norvane {

namespace {

// A fixed pseudo-random sequence, so every run scans the same database.
class Sequence {
 public:
  // A xorshift step: each shift works on the result of the one before, so their order fixes the
  // sequence. A zero state would stay zero for good, hence the non-zero start value.
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::string Hex32() {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 32; ++i) text += digits[Next() % 16];
    return text;
  }

 private:
  std::uint32_t state_ = 2463534242u;
};

// Shared by the program list and the [Bench.Running] records so that they match one to one. The
// [Bench.FragHit] records need nvbproc0 to nvbproc9, so it must not go below 10.
const int kPrograms = 18;

}  // namespace

std::string BenchDatabaseText(const BenchPlan& plan, const std::string& onlyKind) {
  std::string text = "15.12.2026 Norvane Pro DB, Upd 12\r\n";
  for (const std::string& line : plan.lines) {
    // Section markers hold no "[Bench." and therefore stay, which keeps the remaining records
    // under their roots. The kind is matched as a prefix: "Range" keeps both [Bench.Range] and
    // [Bench.RangeHit].
    if (!onlyKind.empty() && line.find("[Bench.") != std::string::npos &&
        line.find("[Bench." + onlyKind) == std::string::npos) {
      continue;
    }
    text += line + "\r\n";
  }
  return text + "_end\r\n";
}

std::vector<std::string> BenchPrograms() {
  std::vector<std::string> programs;
  for (int i = 0; i < kPrograms; ++i) programs.push_back("procs\\nvbproc" + std::to_string(i) + ".exe");
  programs.push_back("procs\\nvbsvchosta.exe");  // imitates nvbsvchost.exe beside it
  programs.push_back("elsewhere\\nvbrunner.exe");
  return programs;
}

// MD5 records make up whatever the other kinds leave of the wanted number. For 10000 records and
// ten MD5s the other kinds come to 9009, so 981 filler MD5 records and 10 hits complete it.
// Planted hits are added whatever the size, so a small request gets more than it asked for: 1000
// yields 1099.
BenchPlan MakeBenchPlan(int records, const std::vector<std::string>& programMd5s) {
  BenchPlan plan;
  Sequence random;
  std::vector<std::string>& out = plan.lines;
  // Parts per thousand, rounded down: of 10000 records share(240) is 2400, or 600 for each of four
  // sections.
  const auto share = [records](int perMille) { return records * perMille / 1000; };
  const auto record = [&](const std::string& line, bool hit = false) {
    out.push_back(line);
    ++plan.records;
    if (hit) ++plan.plantedHits;
  };
  const char* const roots[] = {"[Win32Root]", "[System32Root]", "[ProgramFiles32Root]\\NvBench",
                               "[Win32Root]\\Temp\\nvbench"};

  // Plain files under the section markers, process lookup on.
  for (int section = 0; section < 4; ++section) {
    out.push_back(roots[section]);
    for (int i = 0; i < share(240) / 4; ++i) record("[Bench.Plain" + std::to_string(i) + "]:nvbp" + std::to_string(random.Next() % 100000) + ".exe");
  }
  // These stand under the marker the loop above pushed last, [Win32Root]\Temp\nvbench; another
  // order of roots would move them.
  for (int i = 0; i < 100; ++i) {
    record("[Bench.PlainHit]:hit" + std::to_string(i) + ".exe", true);
    plan.windowsFiles.push_back("hit" + std::to_string(i) + ".exe");
  }
  // Programs found running elsewhere.
  out.push_back("[Win32Root]");
  for (int i = 0; i < kPrograms; ++i) record("[Bench.Running]:nvbproc" + std::to_string(i) + ".exe", true);
  record("[Bench.Runner]:nvbrunner.exe", true);

  // "/0/" records: no process lookup.
  for (int section = 0; section < 4; ++section) {
    out.push_back(roots[section]);
    for (int i = 0; i < share(160) / 4; ++i) record("/0/[Bench.NoLookup]:nvbn" + std::to_string(random.Next() % 100000) + ".dll");
  }
  for (int i = 0; i < 30; ++i) {
    record("/0/[Bench.NoLookupHit]:nohit" + std::to_string(i) + ".dll", true);
    plan.windowsFiles.push_back("nohit" + std::to_string(i) + ".dll");
  }

  // Folder records.
  for (int section = 0; section < 4; ++section) {
    out.push_back(roots[section]);
    for (int i = 0; i < share(100) / 4; ++i) record("[Bench.Folder]:nvbdir" + std::to_string(random.Next() % 100000) + "\\\\");
  }
  for (int i = 0; i < 20; ++i) {
    const std::string folder = "dirhit" + std::to_string(i);
    record("[Bench.FolderHit]:" + folder + "\\\\", true);
    plan.windowsFiles.push_back(folder + "\\a.bin");
    plan.windowsFiles.push_back(folder + "\\b.bin");
    plan.windowsFiles.push_back(folder + "\\sub\\c.bin");
  }

  // Placeholders, everything below under [Start].
  out.push_back("[Start]");
  const char* const placeholders[] = {"%%WinTemp%%\\nvbench\\ph", "%%af%%\\NvBench", "%%caf%%\\NvBench",
                                      "%%pf%%\\NvBench", "%%prf%%\\NvBench", "%%wt%%\\nvbench\\ph"};
  for (int i = 0; i < share(160); ++i) {
    record("[Bench.Place]:" + std::string(placeholders[i % 6]) + "\\ph" + std::to_string(random.Next() % 100000) + ".dll");
  }
  for (int i = 0; i < 40; ++i) {
    record("[Bench.PlaceHit]:%%WinTemp%%\\nvbench\\ph\\phit" + std::to_string(i) + ".dll", true);
    plan.files.push_back("ph\\phit" + std::to_string(i) + ".dll");
  }

  // Stem-and-characters patterns, most in folders that are not there.
  for (int i = 0; i < share(40) - 20; ++i) {
    // The 20 hits below come out of this kind's share, so 10000 records give 400 - 20 = 380 of
    // these. At 500 records or fewer the loop does nothing, but the hits are still added.
    record("[Bench.Stem]:%%WinTemp%%\\nvbench\\nostem" + std::to_string(i % 50) + "\\s" + std::to_string(i) + "&0123456789!.exe");
  }
  for (int i = 0; i < 20; ++i) {
    record("[Bench.StemHit]:%%WinTemp%%\\nvbench\\stem\\st" + std::to_string(i) + "x&0123456789!.exe", true);
    plan.files.push_back("stem\\st" + std::to_string(i) + "x" + std::to_string(1000 + i) + ".exe");
  }
  // Ordered fragments and appended letters: the inventory only.
  for (int i = 0; i < share(30) - 10; ++i) {
    record("[Bench.Frag]:%%WinTemp%%\\nvbench\\procs\\nvb?q" + std::to_string(i) + "?.exe");
  }
  // No files are listed for these, as nvbproc0.exe to nvbproc9.exe are already among the programs
  // in procs.
  for (int i = 0; i < 10; ++i) record("[Bench.FragHit]:%%WinTemp%%\\nvbench\\procs\\nvb?proc" + std::to_string(i) + "?.exe", true);
  // Only the first record counts as a planted hit, since the programs hold a single imitation,
  // nvbsvchosta.exe.
  for (int i = 0; i < share(10); ++i) record("[Bench.Twin]:%%WinTemp%%\\nvbench\\t" + std::to_string(i) + "\\randomA", i == 0);
  plan.files.push_back("procs\\nvbsvchost.exe");
  // Wildcard records, most in folders that are not there.
  for (int i = 0; i < share(40) - 20; ++i) {
    record("[Bench.Wild]:%%WinTemp%%\\nvbench\\nowild" + std::to_string(i % 50) + "\\w" + std::to_string(i) + "<>.exe");
  }
  for (int i = 0; i < 20; ++i) {
    record("[Bench.WildHit]:%%WinTemp%%\\nvbench\\wild\\wd" + std::to_string(i) + "_<>.exe", true);
    plan.files.push_back("wild\\wd" + std::to_string(i) + "_x.exe");
  }

  // Ranges of three candidates, half in a folder that exists.
  for (int i = 0; i < share(100) - 20; ++i) {
    // Odd i use rng, which the hits below fill; even i go to folders that get no files, such as
    // norng8 for i = 8.
    const std::string folder = i % 2 ? "rng" : "norng" + std::to_string(i % 50);
    record("[Bench.Range]:%%WinTemp%%\\nvbench\\" + folder + "\\r" + std::to_string(i) + "??a?d?.exe");
  }
  for (int i = 0; i < 20; ++i) {
    record("[Bench.RangeHit]:%%WinTemp%%\\nvbench\\rng\\rh" + std::to_string(i) + "??a?d?.exe", true);
    plan.files.push_back("rng\\rh" + std::to_string(i) + "b.exe");
  }

  // MD5-only records; the last ones name running programs.
  const int md5Hits = static_cast<int>(programMd5s.size() < 10 ? programMd5s.size() : 10);
  while (plan.records < records - md5Hits) record("/" + random.Hex32() + "/[Bench.Md5]::");
  for (int i = 0; i < md5Hits; ++i) record("/" + programMd5s[i] + "/[Bench.Md5Hit]::", true);

  plan.programs = BenchPrograms();
  return plan;
}

}  // namespace norvane
