// The Runtime & Process Manager's first page: Run and RunServices values with
// their "_Bak" twins, and the Startup folders.
#include "systools/process_manager_window.h"

#include <shellapi.h>

#include "systools/service_views.h"
#include "systools/startup_locations.h"

namespace norvane {
namespace {

constexpr const char* kNoStartupProgram = "No startup program found!";

// The state last written to the registry, kept in a registry row's data slot.
constexpr std::intptr_t kAppliedEnabled = 1;
constexpr std::intptr_t kAppliedDisabled = 0;

}  // namespace

void TfrmMain::ReleaseProgramIcons() {
  for (int i = ImageList1.Count() - 1; i >= kGlyphCount; --i) ImageList_Remove(ImageList1.handle(), i);
}

int TfrmMain::ProgramIcon(const std::string& path) {
  if (path.empty()) return kDefaultIcon;
  HICON icon = ExtractIconA(GetModuleHandleA(nullptr), path.c_str(), 0);
  // 1 means the file is no program, library or icon file.
  if (icon == nullptr || icon == reinterpret_cast<HICON>(1)) return kDefaultIcon;
  const int index = ImageList1.AddIcon(icon);   // the list keeps a copy
  DestroyIcon(icon);
  return index >= 0 ? index : kDefaultIcon;
}

void TfrmMain::LoadStartupPrograms() {
  filling_ = true;
  ReleaseProgramIcons();
  ListView1.Clear();
  ListView1.SetCheckBoxes(true);
  lists_.startupRegistry.clear();
  try {
    for (const std::string& code : RegistryStartupCodes()) LoadFromReg(code);
    if (ListView1.RowCount() == 0) {
      ListView1.SetCheckBoxes(false);
      AddRowWithoutImage(ListView1, kNoStartupProgram);
    }
    ListView1_2.Clear();
    lists_.startupFolders.clear();
    for (const std::string& code : StartupFolderCodes()) LoadFromDir(code);
    if (ListView1_2.RowCount() == 0) {
      ListView1_2.SetCheckBoxes(false);
      AddRowWithoutImage(ListView1_2, kNoStartupProgram);
    }
  } catch (...) {
    filling_ = false;
    throw;
  }
  filling_ = false;
}

void TfrmMain::LoadFromReg(const std::string& code) {
  std::vector<StartupRegistryEntry> entries;
  AppendRegistryStartupEntries(code, entries);
  const bool wasFilling = filling_;
  filling_ = true;
  for (const StartupRegistryEntry& entry : entries) {
    const int row = ListView1.AddRow(entry.name, ProgramIcon(entry.programPath));
    ListView1.SetData(row, entry.enabled ? kAppliedEnabled : kAppliedDisabled);
    ListView1.SetChecked(row, entry.enabled);
    ListView1.AddSubItem(row, entry.command);
    ListView1.AddSubItem(row, entry.code);
    ListView1.AddSubItem(row, entry.programPath);
    lists_.startupRegistry.push_back(entry);
  }
  filling_ = wasFilling;
}

void TfrmMain::LoadFromDir(const std::string& code) {
  std::vector<StartupFolderEntry> entries;
  AppendStartupFolderEntries(code, entries);
  for (const StartupFolderEntry& entry : entries) {
    const int row = ListView1_2.AddRow(entry.name, ProgramIcon(entry.command));
    ListView1_2.AddSubItem(row, entry.command);
    ListView1_2.AddSubItem(row, entry.code);
    ListView1_2.AddSubItem(row, entry.filePath);
    lists_.startupFolders.push_back(entry);
  }
}

void TfrmMain::ChangeReg(int row, bool remove) {
  if (row < 0 || ListView1.SubItemCount(row) < 2) return;
  const bool written = ChangeStartupEntry(ListView1.SubItem(row, 1), ListView1.RowCaption(row),
                                          ListView1.SubItem(row, 0), ListView1.Checked(row), remove);
  if (!written || !remove) return;
  ListView1.DeleteRow(row);
  if (static_cast<std::size_t>(row) < lists_.startupRegistry.size())
    lists_.startupRegistry.erase(lists_.startupRegistry.begin() + row);
}

void TfrmMain::ListView1MouseUp(int row) {
  if (filling_ || ListView1.RowCount() == 0 || ListView1.SubItemCount(0) == 0) return;
  if (row < 0 || row >= ListView1.RowCount()) return;
  const bool checked = ListView1.Checked(row);
  const StartupToggle toggle = StartupToggleFor(checked, ListView1.Data(row) == kAppliedEnabled);
  if (toggle == StartupToggle::None) return;
  ListView1.Select(row);
  // The applied state follows the check box even when the key could not be
  // written, as the user's click asked; the row keeps its load code.
  ChangeReg(row, false);
  ListView1.SetData(row, checked ? kAppliedEnabled : kAppliedDisabled);
  if (static_cast<std::size_t>(row) < lists_.startupRegistry.size()) lists_.startupRegistry[row].enabled = checked;
}

}  // namespace norvane
