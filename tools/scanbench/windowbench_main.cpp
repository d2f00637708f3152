// scanwinbench [records]: the quick scan from the main window against
// "nvscan --report-only" on the same generated database (100,000 records by
// default) and machine state, in one Wine prefix. nvscan runs as a child
// program, timed from its start to its end. The window is shown and driven as
// its tests drive it: a click on "Quick scan", with the question and the end box
// answered through the scripted seam; its time runs from the click to the end
// box. Prints both times and their ratio. Run it through
// scripts/bench-scan-window, in a throwaway Wine prefix.
//
// scanwinbench [records] --profile: also where the window's time went (the
// service lists and the file inventory before the records, the catch-ups of
// the display, ending programs, process snapshots, folder listings), and
// plain nvscan, which ends the helper programs as the window does (they are
// started again before each of its rounds).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_window_scan.h"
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

// Starts again the helper programs that a scan which ends programs ended.
void RestartPrograms(PlantedMachine& planted, const BenchPlan& plan) {
  for (const std::string& program : plan.programs) planted.Launch(planted.Root() + program, 3600);
}

void PrintProfile(double windowTime, const MainWindowScan::Costs& costs) {
  const LiveScanMachine::Costs& machine = costs.machine;
  const double serviceRefresh = Seconds(costs.serviceRefreshTime);
  const double inventory = Seconds(costs.inventoryTime);
  const double catchUps = Seconds(costs.catchUpTime);
  const double terminate = Seconds(machine.terminateTime);
  std::printf("window profile:\n");
  std::printf("  service lists:      %.3f s\n", serviceRefresh);
  std::printf("  file inventory:     %.3f s\n", inventory);
  std::printf("  display catch-ups:  %.3f s (%d)\n", catchUps, costs.catchUps);
  std::printf("  ending programs:    %.3f s (%d calls, %d programs ended)\n", terminate, machine.terminations,
              machine.processesEnded);
  std::printf("  process snapshots:  %.3f s (%d, with the presence test of their paths)\n",
              Seconds(machine.snapshotTime), machine.snapshots);
  std::printf("  folder listings:    %.3f s (%d)\n", Seconds(machine.listingTime), machine.listings);
  std::printf("  the rest:           %.3f s (records, listings and snapshots included)\n",
              windowTime - serviceRefresh - inventory - catchUps - terminate);
}

int Run(int records, bool profile) {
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
  if (profile) {
    PrintProfile(windowTime, windows.actions.Scanner().LastCosts());
    // Plain nvscan ends the helpers as the window's scan does.
    std::vector<double> endingTimes;
    for (int round = 0; round < 3; ++round) {
      RestartPrograms(planted, plan);
      std::string out, err;
      const auto endingStart = Clock::now();
      RunProgramCapturing(TestProgramFolder() + "nvscan.exe", "--db \"" + database + "\" --format tsv",
                          programFolder, out, err);
      endingTimes.push_back(Seconds(Clock::now() - endingStart));
    }
    std::printf("nvscan (ends programs): %.3f s (median of 3: %.3f %.3f %.3f)\n", Median(endingTimes),
                endingTimes[0], endingTimes[1], endingTimes[2]);
  }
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
  int records = 100000;
  bool profile = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--profile") {
      profile = true;
    } else if (std::atoi(argv[i]) > 0) {
      records = std::atoi(argv[i]);
    }
  }
  try {
    return norvane::Run(records, profile);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scanwinbench: %s\n", e.what());
    return 2;
  }
}
