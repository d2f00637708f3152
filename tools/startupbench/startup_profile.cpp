/*
 * Runs the program's start-up inside this process, one timed step after another, and prints the
 * shortest time seen for each step. A round builds its own shared objects and windows, and its
 * later steps use what the earlier ones made, so their order matters. Rounds are matched by row
 * position, which requires each round to record the same steps in the same order.
 */
#include "startup_profile.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/program_windows.h"
#include "database/data_file.h"
#include "platform/system_info.h"
#include "ui/message_pump.h"
#include "ui/scripted_interaction.h"

namespace norvane {
namespace {

double TimeMs(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One round of the start-up, step by step: (step, milliseconds) in order.
using StepTimes = std::vector<std::pair<std::string, double>>;

StepTimes ProfileOnce(const std::string& programFolder) {
  StepTimes times;
  double total = 0;
  // Adds to the total as well as recording a row; Step below records the row only, for work
  // measured outside the start-up sequence.
  const auto step = [&](const char* what, const std::function<void()>& work) {
    const double ms = TimeMs(work);
    total += ms;
    times.emplace_back(what, ms);
  };
  const auto Step = [&](const char* what, const std::function<void()>& work) { times.emplace_back(what, TimeMs(work)); };
  {
    // The inner scope ends this separate database before the start-up steps begin.
    DatabaseStream alone;
    Step("(files.dat alone: read, decode, decompress)", [&] { LoadDataFile(alone, programFolder + "files.dat"); });
  }
  SharedObjects shared;
  std::unique_ptr<ProgramWindows> windows;
  ui::ScriptedInteraction interaction;
  step("shared objects and texts", [&] {
    shared.texts.AssignDefaults();
    shared.programFolder = programFolder;
    // Settings come first because the quarantine store takes its password from them.
    shared.settings = LoadSettings(programFolder + kSettingsFileName);
    shared.quarantine = QuarantineStore(programFolder, shared.settings.quarantinePassword);
    windows = std::make_unique<ProgramWindows>(interaction, shared, [] { return SystemName(); });
  });
  // Valid only from here on: the step above is what fills the pointer.
  ProgramWindows& w = *windows;
  step("TForm1 (database load, system check)", [&] { w.form1.Create(TForm1::Options()); });
  // Needs the main window's handle, so TForm1 must already be created.
  step("TForm4 upgrading", [&] { w.form4.Create(TForm4::Options(), w.form1.hwnd()); });
  // The other nine as start-up makes them: the top-level window only.
  struct Hidden {
    // A reference, so that Complete further down acts on the same window that CreateDeferred made.
    ui::Form& form;
    ui::FormOptions options;
    const char* name;
  };
  const Hidden hidden[] = {{w.form2, TForm2::Options(), "TForm2 action window"},
                           {w.form3, TForm3::Options(), "TForm3 full scan"},
                           {w.form9, TForm9::Options(), "TForm9 quarantine manager"},
                           {w.frmMain, TfrmMain::Options(), "TfrmMain runtime & process manager"},
                           {w.form12, TForm12::Options(), "TForm12 log optimizer"},
                           {w.formIG, TFormIG::Options(), "TFormIG ignore list"},
                           {w.formL, TFormL::Options(), "TFormL select language"},
                           {w.formR, TFormR::Options(), "TFormR report manager"},
                           {w.optscan, Toptscan::Options(), "Toptscan scan with options"}};
  step("nine hidden windows, top-level window only", [&] {
    for (const Hidden& h : hidden) h.form.CreateDeferred(h.options);
  });
  step("saved language", [&] { w.formL.LoadStartupLanguage(); });
  // Messages are pumped inside the timed step, so that handling the queued ones counts towards it.
  step("main window shown and painted", [&] {
    w.form1.Show();
    ui::ProcessMessages();
  });
  // Recorded here, so the rows that follow are not part of the total.
  times.emplace_back("total in the process", total);
  // What each hidden window's controls and creation handler cost at its first need.
  for (const Hidden& h : hidden) Step((std::string("  controls of ") + h.name).c_str(), [&] { h.form.Complete(); });
  const struct {
    SystemToolList list;
    const char* name;
  } lists[] = {{SystemToolList::StartupRegistry, "startup registry values"},
               {SystemToolList::StartupFolders, "Startup-folder entries"},
               {SystemToolList::KeyboardFilters, "keyboard filters"},
               {SystemToolList::SystemIni, "System.ini lines"},
               {SystemToolList::WinIni, "Win.ini lines"},
               {SystemToolList::Services, "services (with their version resources)"}};
  for (const auto& list : lists) {
    Step(list.name, [&] {
      // A list that throws still gets its row, with the time up to the failure, which keeps later
      // rows at the same index in every round.
      try {
        shared.systemTools.Reload(list.list);
      } catch (const std::exception&) {
      }
    });
  }
  Step("task page (process snapshot)", [&] { w.actions.RefreshTasks(); });
  Step("startup page (baseline values)", [&] { w.actions.RefreshStartup(); });
  return times;
}

}  // namespace

void PrintStartupProfile(const std::string& programFolder, int rounds) {
  // The first round supplies the starting values, so the loop begins at 1.
  StepTimes best = ProfileOnce(programFolder);
  for (int round = 1; round < rounds; ++round) {
    const StepTimes times = ProfileOnce(programFolder);
    // The total is treated like any other row, so it is the best whole round and not the sum of
    // the best steps. Steps of 10 and 20 ms, then 12 and 15 ms, give 10 and 15, with a total of
    // 27.
    for (std::size_t i = 0; i < best.size() && i < times.size(); ++i) best[i].second = std::min(best[i].second, times[i].second);
  }
  std::printf("  (best of %d rounds; after the total: each hidden window's controls as made at its first\n"
              "  need, and the lists, each read again on their own)\n", rounds);
  for (const auto& [what, ms] : best) std::printf("  %-44s %8.1f ms\n", what.c_str(), ms);
}

}  // namespace norvane
