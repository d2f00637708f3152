/*
 * The helper programs are started before the plan is made, because the plan needs their MD5
 * digests; the plan then names the files to plant.
 */
#include "bench_machine.h"

#include <algorithm>

#include "scan/file_tests.h"
#include "locations/system_folders.h"

namespace norvane {

namespace {

std::string BenchWindowsTemp() { return WindowsFolder() + "\\Temp\\nvbench\\"; }

}  // namespace

BenchPlan PlantBenchMachine(PlantedMachine& planted, int records) {
  const std::string windowsTemp = BenchWindowsTemp();
  RemoveTree(windowsTemp);
  std::vector<std::string> md5s;
  for (const std::string& program : BenchPrograms()) {
    planted.StartProgram(program, 3600);
    md5s.push_back(FileMd5Text(planted.Root() + program));
  }
  BenchPlan plan = MakeBenchPlan(records, md5s);
  for (const std::string& file : plan.files) planted.Plant(file);
  for (const std::string& file : plan.windowsFiles) planted.PlantAt(windowsTemp + file);
  return plan;
}

void RemoveBenchWindowsFiles() { RemoveTree(BenchWindowsTemp()); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // Needs at least one value. An even count gives the upper of the two middle values: four values
  // give index 2.
  return values[values.size() / 2];
}

std::string GroupedThousands(int number) {
  std::string digits = std::to_string(number);
  // Works leftwards, so 1234567 gets commas at 4, then 1. The '-' test stops -100000 from becoming
  // "-,100,000".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0 && digits[at - 1] != '-'; at -= 3) digits.insert(at, ",");
  return digits;
}

}  // namespace norvane
