/*
 * Lets the user apply a language file, return to the built-in texts or save the current texts as a
 * template. The choice is stored as a file name in the current user's registry, and
 * LoadStartupLanguage applies it through the same ApplyLanguageFile that the Apply button uses.
 * Applying overwrites the texts in memory and no copy of the built-in ones is kept here, which is
 * why going back to them takes a new process.
 */
#include "app/language_window.h"

#include <windows.h>

#include "app/option_keys.h"
#include "platform/unique_handle.h"
#include "database/data_file.h"
#include "platform/atomic_file.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "ui/message_pump.h"

namespace norvane {
namespace {

constexpr const char* kTemplateTitle = "Save default language";

// Opens the language option key on the current user's root.
bool OpenLanguageKey(Registry& registry, bool create) {
  registry.SetRoot(HKEY_CURRENT_USER);
  return registry.OpenKey(kLanguageOptionsKey, create);
}

}  // namespace

TFormL::TFormL(ui::Interaction& interaction, SharedObjects& shared)
    : ui::Form(interaction), endProcess([](int code) { ExitProcess(static_cast<UINT>(code)); }), shared_(shared) {}

ui::FormOptions TFormL::Options() {
  auto o = ui::MakeFormOptions("TFormL", "Select language", ui::Frame::FixedDialog, 213, 294);
  o.topMost = true;
  return o;
}

void TFormL::CreateControls() {
  List1.Create(*this, "List1", {8, 8, 197, 184});
  List1.onClick = [this] { List1Click(); };
  xpButton1.Create(*this, "xpButton1", "Apply", {8, 200, 197, 25});
  xpButton2.Create(*this, "xpButton2", "Default", {8, 230, 197, 25});
  xpButton3.Create(*this, "xpButton3", kTemplateTitle, {8, 260, 197, 25});
  xpButton1.onClick = [this] { xpButton1Click(); };
  xpButton2.onClick = [this] { xpButton2Click(); };
  xpButton3.onClick = [this] { xpButton3Click(); };
}

void TFormL::FormCreate() {
  FillList();
  xpButton1.SetEnabled(List1.ItemIndex() >= 0);
}
// Checked again at each showing, because LoadStartupLanguage may have refilled the list since
// creation and so dropped the selection.
void TFormL::FormShow() { xpButton1.SetEnabled(List1.ItemIndex() >= 0); }

void TFormL::List1Click() {
  if (List1.ItemIndex() >= 0) xpButton1.SetEnabled(true);
}

// Reading and writing both use this list, so a saved template has its lines in the order in which
// ApplyLanguageFile hands them out. Without a languageTexts function, only the message texts take
// part.
std::vector<LanguageText> TFormL::Texts() const {
  return languageTexts ? languageTexts() : MessageTextPlaces(shared_.texts);
}

void TFormL::ApplyLanguageFile(const std::string& path) {
  ApplyLanguageImage(ReadDataFileBytes(path), shared_.language, Texts());
}

bool TFormL::WriteLanguageTemplate(const std::string& path) {
  try {
    // Takes the texts as they stand now, so after a language has been applied the template holds
    // that language.
    WriteFileAtomically(path, LanguageTemplateText(Texts()));
    return true;
  } catch (const AtomicWriteError&) {
    return false;   // not reported; no "Language saved!" either
  }
}

void TFormL::FillList() {
  List1.Clear();
  WIN32_FIND_DATAA entry;
  // The first match is already in entry when this returns, hence the do loop. With no match the
  // handle is invalid and the list stays empty.
  UniqueFindHandle find(FindFirstFileA((LanguagesFolder() + "*.vlng").c_str(), &entry));
  if (!find.Valid()) return;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) List1.Add(entry.cFileName);
    // Handlers can run here while the list is only partly filled.
    ui::ProcessMessages();
  } while (FindNextFileA(find.Get(), &entry));
}

void TFormL::LoadStartupLanguage() {
  // A failure at start-up is swallowed, so an unreadable file does not stop the program; the texts
  // simply stay as they are.
  try {
    // A window made later lists the files at its creation.
    if (IsComplete()) FillList();
    Registry registry;
    if (!OpenLanguageKey(registry, false) || !registry.ValueExists(kLanguageValue)) return;
    currentLanguage_ = registry.ReadString(kLanguageValue);
    // With "Default" there is no such file: the built-in texts stay.
    ApplyLanguageFile(LanguagesFolder() + currentLanguage_);
  } catch (...) {
  }
}

void TFormL::xpButton1Click() {
  Registry registry;
  OpenLanguageKey(registry, true);
  const int selected = List1.ItemIndex();
  currentLanguage_ = selected >= 0 ? List1.Text(selected) : std::string();
  if (!currentLanguage_.empty()) {
    // Stored before the file is read, so a file that fails to load is still the saved choice at
    // the next start. If the key could not be opened, the language applies to this run only.
    if (registry.HasOpenKey()) registry.WriteString(kLanguageValue, currentLanguage_);
    // A file that cannot be read leaves this handler with its error, shown at
    // the window's edge; the window stays open.
    ApplyLanguageFile(LanguagesFolder() + currentLanguage_);
  }
  Close();
}

void TFormL::xpButton2Click() {
  Registry registry;
  // Written before the launch, because the new instance may read the value as soon as it starts.
  if (OpenLanguageKey(registry, true)) registry.WriteString(kLanguageValue, kDefaultLanguage);
  // The new instance starts with the built-in English texts.
  interaction().Launch(hwnd(), ui::ShellLaunch{"open", ExecutablePath(), {}, {}, SW_SHOWNORMAL});
  PostQuitMessage(1);
  // By default this is ExitProcess, which does not return, so the quit message above only counts
  // when endProcess holds a function that does.
  endProcess(1);
}

void TFormL::xpButton3Click() {
  ui::FileDialogRequest request;
  request.owner = hwnd();
  request.title = kTemplateTitle;
  request.fileName = "Default.txt";
  request.filter = "Text files|*.txt|All files|*.*";
  request.defaultExtension = "txt";
  const auto path = interaction().SaveFile(request);
  // No path, as after a cancelled dialog, means nothing is written and no message appears.
  if (!path) return;
  if (WriteLanguageTemplate(*path)) interaction().Message(hwnd(), "Language saved!", ApplicationTitle, MB_OK);
}

}  // namespace norvane
