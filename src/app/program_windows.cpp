/*
 * Connects the program's windows with the shared objects and the actions, then creates them in a
 * fixed order. The constructor builds the window objects and hands out callbacks; CreateAll
 * afterwards makes the real windows, and the callbacks run when a window or an engine calls them.
 * They hold this and references to the shared objects, so a ProgramWindows must stay at its
 * address and the shared objects must outlive it.
 */
#include "app/program_windows.h"

#include "app/language_walk.h"
#include "app/main_window_busy.h"
#include "base/message_slots.h"
#include "platform/fixed_drives.h"
#include "scan/process_snapshot.h"
#include "ui/message_pump.h"

namespace norvane {

// Members are built in the order the header declares them, whatever the order here. form1 must
// stay first and actions last, because form2 and actions are given windows built before them.
ProgramWindows::ProgramWindows(ui::Interaction& interaction, SharedObjects& shared,
                               std::function<std::string()> systemName)
    : form1(interaction, shared, std::move(systemName)),
      form2(interaction, form1),
      form3(interaction, shared.texts, shared.scan),
      form4(interaction, [this] { form1.ArmAutomaticUpdateCheck(); }),
      form9(interaction, shared.texts, shared.quarantine),
      frmMain(interaction, shared.systemTools),
      form12(interaction, shared.texts, shared.reportLog, shared.scan.abortRequested),
      formIG(interaction, shared.ignoreLists, shared.programFolder,
             [](const std::string& fileName) { TerminateByFileName(fileName); }),
      formL(interaction, shared),
      formR(interaction),
      optscan(interaction, shared.folderOverrides),
      actions(form1, frmMain, form4, shared) {
  frmMain.SetMessageTexts(shared.texts);
  ReportManagerLinks links;
  // The Report Manager may be the first to need the lists; what cannot be read
  // shows as empty there.
  links.lists = [&shared]() -> const SystemToolLists& {
    // The read happens when the Report Manager asks, not at construction. Without the explicit
    // reference return type the lambda would hand back a copy of the lists.
    shared.systemTools.ReadUnread({}, ui::ProcessMessages);
    return shared.systemTools.Lists();
  };
  links.programFolder = [&shared] { return shared.programFolder; };
  links.stopServiceByPath = [&shared](const std::string& path) {
    // Zero counts as success too: a result of 0 answers true, a negative one such as -1 answers
    // false.
    return shared.systemTools.StopServiceByPath(path, ui::ProcessMessages) >= 0;
  };
  links.afterChange = [this] { frmMain.ReloadLists(); };
  links.showLogOptimizer = [this] { form12.Show(); };
  links.systemTools = &shared.systemTools;
  links.ignoredValues = &shared.ignoreLists.RegIgnoreEntries();
  links.logLine = [this](const std::string& line) { form1.AddScanLogLine(line); };
  formR.SetLinks(std::move(links));
  form1.SetWindows(*this);
  form1.SetActions(actions);
  formL.languageTexts = [this, &shared] { return LanguageTexts(shared.texts); };
  optscan.scanWithOptions = [this](const ScanFolderRowSet& ticked) { form1.ScanWithOptions(ticked); };
  WireLogOptimizer(shared);
  WireFullScan();
}

// formIG, formR and optscan are left out, and form12 comes after formL although it is created
// before it. The places follow the file's order, so swapping entries would give windows each
// other's texts.
std::vector<ui::Form*> ProgramWindows::LanguageWindows() {
  return {&form1, &form2, &form3, &form4, &form9, &frmMain, &formL, &form12};
}

std::vector<LanguageText> ProgramWindows::LanguageTexts(MessageTexts& texts) {
  std::vector<LanguageText> places;
  for (ui::Form* form : LanguageWindows()) {
    form->Complete();
    const auto ofForm = FormLanguageTexts(*form);
    places.insert(places.end(), ofForm.begin(), ofForm.end());
  }
  const auto messages = MessageTextPlaces(texts);
  places.insert(places.end(), messages.begin(), messages.end());
  return places;
}

void ProgramWindows::WireLogOptimizer(SharedObjects& shared) {
  form12.steps = &actions.ReportSteps();
  // The path is fixed here, so programFolder must be set before this object is built; the Report
  // Manager's link reads the folder at each call instead.
  form12.logPath = shared.programFolder + kReportLogFileName;
  const MessageTexts& texts = shared.texts;
  form12.showBuilding = [this, &texts](bool building) {
    form1.Button10.SetCaption(texts[building ? message_slots::kAbortLog : message_slots::kFullReportLog]);
    form1.Button4.SetEnabled(!building);
    form1.Button7.SetEnabled(!building);
  };
  form12.enableMainWindow = [this](bool enabled) { form1.SetEnabled(enabled); };
  // While the inventory is built, the Report Manager's status bar shows each path too.
  actions.Scanner().showInventoryPath = [this](const std::string& path) {
    // A window created deferred has no controls yet, so sb1 may be touched only after completion.
    if (formR.IsComplete()) formR.sb1.SetPanelText(0, path);   // its first show lists anew
  };
}

void ProgramWindows::WireFullScan() {
  FullScanWindowLinks links;
  links.enableMainWindow = [this](bool enabled) { form1.SetEnabled(enabled); };
  links.fixedDrives = [] { return FixedDriveRoots(); };
  links.runFullScan = [this](const std::string& driveList) { actions.FullScanner().Run(driveList); };
  links.runFix = [this] { actions.Fixer().Fix(); };
  links.leaveScanPage = [this](const std::string& statusText) {
    LeaveBusy(form1);
    form1.Button2.SetEnabled(true);
    form1.ShowStatus(statusText);
  };
  form3.SetLinks(std::move(links));
  // This closes the circle: the scan opens form3, and form3's links lead back to actions and
  // form1.
  actions.Scanner().showFullScan = [this] { form3.Show(); };
}

void ProgramWindows::CreateAll(HiddenWindows hidden) {
  form1.Create(TForm1::Options());
  ++created_;
  if (form1.EarlyExitCode()) return;
  const auto create = [hidden](ui::Form& form, const ui::FormOptions& options) {
    if (hidden == HiddenWindows::WhenFirstNeeded)
      form.CreateDeferred(options);
    else
      form.Create(options);
  };
  create(form2, TForm2::Options());
  create(form3, TForm3::Options());
  // Whole at once: its creation arms the automatic update check that the main
  // window's first show starts.
  form4.Create(TForm4::Options(), form1.hwnd());
  create(form9, TForm9::Options());
  // Its top-level window answers the message that ends the program from start-up on.
  create(frmMain, TfrmMain::Options());
  create(form12, TForm12::Options());
  create(formIG, TFormIG::Options());
  create(formL, TFormL::Options());
  create(formR, TFormR::Options());
  create(optscan, Toptscan::Options());
  // Counts the ten windows made after the early-exit check, so it must change with the list above:
  // a full run ends at 11, an early exit at 1.
  created_ += 10;
}

}  // namespace norvane
