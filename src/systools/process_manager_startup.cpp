// The Runtime & Process Manager's first page: Run and RunServices values with
// their "_Bak" twins, and the Startup folders.
#include "systools/process_manager_window.h"

#include <shellapi.h>

#include <exception>

#include "systools/service_views.h"
#include "systools/startup_locations.h"

namespace norvane {
namespace {

constexpr const char* kNoStartupProgram = "No startup program found!";
// "The value no longer exists in its key, the row was removed: " + name.
constexpr int kValueGoneSlot = 217;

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
  ReleaseProgramIcons();
  // The folders are read even when the registry cannot be; the first error is
  // passed on once both lists are shown.
  std::exception_ptr error;
  for (SystemToolList list : {SystemToolList::StartupRegistry, SystemToolList::StartupFolders}) {
    try {
      provider_.Reload(list);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  ShowStartupRegistry();
  ShowStartupFolders();
  if (error) std::rethrow_exception(error);
}

void TfrmMain::ShowStartupRegistry() {
  filling_ = true;
  ListView1.Clear();
  ListView1.SetCheckBoxes(true);
  for (const StartupRegistryEntry& entry : provider_.Edit().startupRegistry) {
    const int row = ListView1.AddRow(entry.name, ProgramIcon(entry.programPath));
    ListView1.SetData(row, entry.enabled ? kAppliedEnabled : kAppliedDisabled);
    ListView1.SetChecked(row, entry.enabled);
    ListView1.AddSubItem(row, entry.command);
    ListView1.AddSubItem(row, entry.code);
    ListView1.AddSubItem(row, entry.programPath);
  }
  if (ListView1.RowCount() == 0) {
    ListView1.SetCheckBoxes(false);
    AddRowWithoutImage(ListView1, kNoStartupProgram);
  }
  filling_ = false;
}

void TfrmMain::ShowStartupFolders() {
  ListView1_2.Clear();
  for (const StartupFolderEntry& entry : provider_.Edit().startupFolders) {
    const int row = ListView1_2.AddRow(entry.name, ProgramIcon(entry.command));
    ListView1_2.AddSubItem(row, entry.command);
    ListView1_2.AddSubItem(row, entry.code);
    ListView1_2.AddSubItem(row, entry.filePath);
  }
  if (ListView1_2.RowCount() == 0) {
    ListView1_2.SetCheckBoxes(false);
    AddRowWithoutImage(ListView1_2, kNoStartupProgram);
  }
}

void TfrmMain::RemoveRegistryRow(int row) {
  ListView1.DeleteRow(row);
  if (static_cast<std::size_t>(row) < provider_.Edit().startupRegistry.size())
    provider_.Edit().startupRegistry.erase(provider_.Edit().startupRegistry.begin() + row);
}

bool TfrmMain::ChangeReg(int row, bool remove) {
  if (row < 0 || ListView1.SubItemCount(row) < 2) return true;
  const std::string name = ListView1.RowCaption(row);
  const StartupChange change = ChangeStartupEntry(ListView1.SubItem(row, 1), name, ListView1.Checked(row), remove);
  if (change == StartupChange::ValueGone) {
    RemoveRegistryRow(row);
    const std::string why = texts_ ? (*texts_)[kValueGoneSlot] : MessageTexts::DefaultText(kValueGoneSlot);
    StatusBar1.SetPanelText(0, why + name);
    return false;
  }
  if (change == StartupChange::Done && remove) {
    RemoveRegistryRow(row);
    return false;
  }
  return true;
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
  if (!ChangeReg(row, false)) return;
  ListView1.SetData(row, checked ? kAppliedEnabled : kAppliedDisabled);
  if (static_cast<std::size_t>(row) < provider_.Edit().startupRegistry.size()) provider_.Edit().startupRegistry[row].enabled = checked;
}

}  // namespace norvane
