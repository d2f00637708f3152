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
  const auto step = [&](const char* what, const std::function<void()>& work) {
    const double ms = TimeMs(work);
    total += ms;
    times.emplace_back(what, ms);
  };
  const auto Step = [&](const char* what, const std::function<void()>& work) { times.emplace_back(what, TimeMs(work)); };
  {
    DatabaseStream alone;
    Step("(files.dat alone: read, decode, decompress)", [&] { LoadDataFile(alone, programFolder + "files.dat"); });
  }
  SharedObjects shared;
  std::unique_ptr<ProgramWindows> windows;
  ui::ScriptedInteraction interaction;
  step("shared objects and texts", [&] {
    shared.texts.AssignDefaults();
    shared.programFolder = programFolder;
    shared.settings = LoadSettings(programFolder + kSettingsFileName);
    shared.quarantine = QuarantineStore(programFolder, shared.settings.quarantinePassword);
    windows = std::make_unique<ProgramWindows>(interaction, shared, [] { return SystemName(); });
  });
  ProgramWindows& w = *windows;
  step("TForm1 (database load, system check)", [&] { w.form1.Create(TForm1::Options()); });
  step("TForm2 action window", [&] { w.form2.Create(TForm2::Options()); });
  step("TForm3 full scan", [&] { w.form3.Create(TForm3::Options()); });
  step("TForm4 upgrading", [&] { w.form4.Create(TForm4::Options(), w.form1.hwnd()); });
  step("TForm9 quarantine manager", [&] { w.form9.Create(TForm9::Options()); });
  step("TfrmMain runtime & process manager", [&] { w.frmMain.Create(TfrmMain::Options()); });
  step("TForm12 log optimizer", [&] { w.form12.Create(TForm12::Options()); });
  step("TFormIG ignore list", [&] { w.formIG.Create(TFormIG::Options()); });
  step("TFormL select language", [&] { w.formL.Create(TFormL::Options()); });
  step("TFormR report manager", [&] { w.formR.Create(TFormR::Options()); });
  step("Toptscan scan with options", [&] { w.optscan.Create(Toptscan::Options()); });
  step("saved language", [&] { w.formL.LoadStartupLanguage(); });
  step("main window shown and painted", [&] {
    w.form1.Show();
    ui::ProcessMessages();
  });
  times.emplace_back("total in the process", total);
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
  StepTimes best = ProfileOnce(programFolder);
  for (int round = 1; round < rounds; ++round) {
    const StepTimes times = ProfileOnce(programFolder);
    for (std::size_t i = 0; i < best.size() && i < times.size(); ++i) best[i].second = std::min(best[i].second, times[i].second);
  }
  std::printf("  (best of %d rounds; the lists after the total are each read again on their own)\n", rounds);
  for (const auto& [what, ms] : best) std::printf("  %-44s %8.1f ms\n", what.c_str(), ms);
}

}  // namespace norvane
