// scanwinbench [records]: the quick scan from the main window against
// "nvscan --report-only" on the same generated database (100,000 records by
// default) and machine state, in one Wine prefix. nvscan runs as a child
// program, timed from its start to its end. The window is shown and driven as
// its tests drive it: a click on "Quick scan", with the question and the end box
// answered through the scripted seam; its time runs from the click to the end
// box. Prints both times and their ratio. Run it through
// scripts/bench-scan-window, in a throwaway Wine prefix.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program_windows.h"
#include "bench_database.h"
#include "bench_machine.h"
#include "database/data_file.h"
#include "planted_machine.h"
#include "quarantine/quarantine_coding.h"
#include "scan/live_scan_machine.h"
#include "scan/quick_scan.h"
#include "ui/message_pump.h"
#include "ui/scripted_interaction.h"

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;

int Run(int records) {
  PlantedMachine planted("nvbench");
  const BenchPlan plan = PlantBenchMachine(planted, records);

  // A program folder of its own, holding the database as files.dat.
  const std::string programFolder = planted.MakeFolder("program") + "\\";
  const std::string text = BenchDatabaseText(plan);
  const std::vector<std::uint8_t> image = EncodePlainDataFile(std::vector<std::uint8_t>(text.begin(), text.end()));
  const std::string database = programFolder + "files.dat";
  WriteWholeFile(database, std::string(image.begin(), image.end()));

  // nvscan finds and ends nothing, so every round meets the same machine.
  std::vector<double> nvscanTimes;
  int nvscanCode = 0;
  for (int round = 0; round < 3; ++round) {
    std::string out, err;
    const auto start = Clock::now();
    nvscanCode = RunProgramCapturing(TestProgramFolder() + "nvscan.exe",
                                     "--db \"" + database + "\" --report-only --format tsv", programFolder, out, err);
    nvscanTimes.push_back(Seconds(Clock::now() - start));
  }

  SharedObjects shared;
  shared.texts.AssignDefaults();
  shared.programFolder = programFolder;
  shared.quarantine = QuarantineStore(programFolder, kDefaultQuarantinePassword);
  ui::ScriptedInteraction interaction;
  ProgramWindows windows(interaction, shared, [] { return std::string("Microsoft Windows 7"); });
  windows.CreateAll();
  windows.form1.Show();
  windows.form1.Note1.SetPageIndex(TForm1::kScanPage);
  ui::ProcessMessages();

  // The window's scan ends the helpers running under threat names, so it runs once.
  Clock::time_point endBox{};
  std::string endCaption;
  // No to the offer of the full scan: the benchmark times the quick scan only.
  interaction.answers = {IDYES, IDOK, IDNO};
  interaction.whileShown = [&](const ui::ShownMessage& shown) {
    if (shown.caption != "Question") {
      endBox = Clock::now();
      endCaption = shown.caption;
    }
  };
  const auto start = Clock::now();
  SendMessageA(windows.form1.Button1.hwnd(), BM_CLICK, 0, 0);
  const double windowTime = Seconds(endBox - start);
  const ScanSummary& summary = windows.actions.Scanner().LastSummary();

  // The engine alone on the window's file inventory (the window reads more
  // autostart places than nvscan's running programs): what the window itself adds.
  QuietSink quiet;
  FolderOverrides overrides;
  LiveScanMachine live(overrides);
  ScanState engineState;
  QuickScanOptions reportOnly;
  reportOnly.reportOnly = true;
  const auto engineStart = Clock::now();
  QuickScan(shared.database, shared.inventory, engineState, shared.texts, live, quiet).Run(reportOnly);
  const double engineTime = Seconds(Clock::now() - engineStart);

  const double nvscanTime = Median(nvscanTimes);
  std::printf("records:              %d (planted hits %d, %zu helper programs running)\n", summary.recordCount,
              plan.plantedHits, plan.programs.size());
  std::printf("findings:             %d rows, %zu alerts (window); nvscan exit code %d\n", summary.rowCount,
              shared.scan.alerts.Size(), nvscanCode);
  std::printf("nvscan --report-only: %.3f s (start to end, median of 3: %.3f %.3f %.3f)\n", nvscanTime,
              nvscanTimes[0], nvscanTimes[1], nvscanTimes[2]);
  std::printf("main window:          %.3f s (click on Quick scan to the \"%s\" box)\n", windowTime,
              endCaption.c_str());
  std::printf("engine alone:         %.3f s (report-only, on the window's inventory of %zu lines)\n", engineTime,
              shared.inventory.Size());
  std::printf("ratio:                %.2f (main window / nvscan, target <= 1.20)\n", windowTime / nvscanTime);
  std::printf("bench-row: Window quick scan, %s records|%.3f|%.3f|%.2f|<= 1.2\n",
              GroupedThousands(summary.recordCount).c_str(), windowTime, nvscanTime, windowTime / nvscanTime);
  std::fflush(stdout);

  RemoveBenchWindowsFiles();
  return summary.outcome == ScanOutcome::ThreatsFound ? 0 : 1;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  try {
    return norvane::Run(records > 0 ? records : 100000);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scanwinbench: %s\n", e.what());
    return 2;
  }
}
