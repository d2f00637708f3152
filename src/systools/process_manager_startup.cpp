// The Runtime & Process Manager's first page: Run and RunServices values with
// their "_Bak" twins, and the Startup folders.
#include "systools/process_manager_window.h"

#include <shellapi.h>

#include "systools/service_views.h"
#include "systools/startup_locations.h"

namespace norvane {
namespace {

// "The value no longer exists in its key, the row was removed: " + name.
constexpr int kValueGoneSlot = 217;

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
  // The folders are read even when the registry cannot be; each error is shown.
  ReloadList(SystemToolList::StartupRegistry);
  ReloadList(SystemToolList::StartupFolders);
}

std::optional<std::size_t> TfrmMain::EntryIndexOfRow(const ui::ListView& list, int row, std::size_t entries) {
  // A list shows its placeholder row only when it has no entries.
  if (row < 0 || row >= list.RowCount() || static_cast<std::size_t>(row) >= entries) return std::nullopt;
  return static_cast<std::size_t>(row);
}

void TfrmMain::ShowStartupRegistry() {
  filling_ = true;
  ListView1.Clear();
  ListView1.SetCheckBoxes(true);
  for (const StartupRegistryEntry& entry : provider_.Lists().startupRegistry) {
    const int row = ListView1.AddRow(entry.name, ProgramIcon(entry.programPath));
    ListView1.SetChecked(row, entry.enabled);
    ListView1.AddSubItem(row, entry.command);
    ListView1.AddSubItem(row, entry.code);
    ListView1.AddSubItem(row, entry.programPath);
  }
  if (ListView1.RowCount() == 0) {
    ListView1.SetCheckBoxes(false);
    AddRowWithoutImage(ListView1, kNoStartupProgramText);
  }
  filling_ = false;
}

// A toggle changes the entry's enabled state only; the row keeps its code
// until the next refill.
void TfrmMain::ShowStartupRegistryRow(std::size_t index) {
  const int row = static_cast<int>(index);
  if (row >= ListView1.RowCount() || index >= provider_.Lists().startupRegistry.size()) return;
  filling_ = true;
  ListView1.SetChecked(row, provider_.Lists().startupRegistry[index].enabled);
  filling_ = false;
}

void TfrmMain::ShowStartupFolders() {
  ListView1_2.Clear();
  for (const StartupFolderEntry& entry : provider_.Lists().startupFolders) {
    const int row = ListView1_2.AddRow(entry.name, ProgramIcon(entry.command));
    ListView1_2.AddSubItem(row, entry.command);
    ListView1_2.AddSubItem(row, entry.code);
    ListView1_2.AddSubItem(row, entry.filePath);
  }
  if (ListView1_2.RowCount() == 0) {
    ListView1_2.SetCheckBoxes(false);
    AddRowWithoutImage(ListView1_2, kNoStartupProgramText);
  }
}

bool TfrmMain::ChangeReg(int row, bool remove) {
  const std::optional<std::size_t> index = EntryIndexOfRow(ListView1, row, provider_.Lists().startupRegistry.size());
  if (!index) return true;
  const std::string name = provider_.Lists().startupRegistry[*index].name;
  const bool enable = ListView1.Checked(row);
  const StartupChange change =
      remove ? provider_.RemoveStartupEntry(*index) : provider_.SetStartupEntryEnabled(*index, enable);
  if (change == StartupChange::ValueGone) {
    const std::string why = texts_ ? (*texts_)[kValueGoneSlot] : MessageTexts::DefaultText(kValueGoneSlot);
    StatusBar1.SetPanelText(0, why + name);
    return false;
  }
  return !(remove && change == StartupChange::Done);
}

void TfrmMain::ListView1MouseUp(int row) {
  if (filling_) return;
  const std::optional<std::size_t> index = EntryIndexOfRow(ListView1, row, provider_.Lists().startupRegistry.size());
  if (!index) return;
  const StartupToggle toggle =
      StartupToggleFor(ListView1.Checked(row), provider_.Lists().startupRegistry[*index].enabled);
  if (toggle == StartupToggle::None) return;
  ListView1.Select(row);
  // The entry's enabled state follows the check box even when the key could
  // not be written, as the user's click asked; the row keeps its load code.
  ChangeReg(row, false);
}

}  // namespace norvane
