/*
 * Runs the process manager window against the machine's own registry, ini files, Startup folders
 * and service manager, and checks both what its lists show and what the machine holds afterwards.
 * The fixture plants known entries, then Create builds the window and fills it through a provider
 * that the host form's service list shares. Tests act through click handlers, check boxes and
 * selections; a scripted object answers the questions and records messages and launches. An entry
 * must be written before Create, or be followed by a reload, to appear in a list.
 */
#include "systools/process_manager_window.h"

#include <memory>

#include "machine_state.h"
#include "base/path_text.h"
#include "systools/ini_entries.h"
#include "systools/keyboard_filters.h"
#include "systools/live_system_tool_machine.h"
#include "systools/service_control.h"
#include "systools/service_page.h"
#include "systools/service_views.h"
#include "systools/startup_locations.h"
#include "test_services.h"
#include "ui/message_pump.h"
#include "ui/scripted_interaction.h"

namespace norvane {
namespace {

using namespace std::string_literals;
using namespace testing;

// Stands in for the main window: a form with the other service list.
class HostForm : public ui::Form {
 public:
  using ui::Form::Form;
  // Public because the fixture hands it to the ServicePage by reference, and does so before the
  // control itself has been created.
  ui::ListView ListView2;

 protected:
  void CreateControls() override {
    ui::ListViewOptions options;
    // Sorted by caption, so a row number here need not match the provider's order or the row
    // number in the other window. Tests look the row up in each list separately.
    options.sortByCaption = true;
    ListView2.Create(*this, "ListView2", {0, 0, 400, 200}, options);
    ListView2.AddColumn("Name", 100);
  }
};

ui::FormOptions HostOptions() {
  ui::FormOptions o;
  o.className = "TTestHost";
  o.caption = "Host";
  return o;
}

// Exact, case-sensitive match on the caption that returns the first hit. The -1 for a missing
// caption also serves tests as proof that a row is gone or has not appeared yet.
int RowOf(const ui::ListView& list, const std::string& caption) {
  for (int row = 0; row < list.RowCount(); ++row)
    if (list.RowCaption(row) == caption) return row;
  return -1;
}

// The second flag selects the backup key, so these two are the live key and the place where
// switched-off values are parked.
const std::string kRun = StartupKeyPath(false, false);
const std::string kRunBak = StartupKeyPath(false, true);
constexpr const char* kPlainService = "NorvaneTestSvc";
constexpr const char* kPlainDisplay = "Norvane Test Service";
// Only the key name is ours: SetUp registers this service with kProtectedServiceName as its
// display name, which is the caption its row is found by.
constexpr const char* kGuardService = "NorvaneTestGuard";

// The machine as the window finds it at creation: our own startup values and
// Startup-folder entries (and nothing else in those places), a keyboard filter,
// ini lines and services of our own.
class ProcessManagerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two roots, two kinds and live or backup make 2 x 2 x 2 = 8 guarded keys. They are taken
    // before a test writes its values, and with nothing else in those keys the tests can expect
    // exact row counts.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
      for (bool services : {false, true})
        for (bool backup : {false, true})
          runKeys_.push_back(std::make_unique<RegKeyValuesGuard>(root, StartupKeyPath(services, backup)));
    // Points both Startup folders at scratch folders, so that the files listed and deleted by the
    // tests are their own.
    WriteRegString(HKEY_CURRENT_USER, kShellFoldersKey, "Startup", userStartup_.Path());
    WriteRegString(HKEY_LOCAL_MACHINE, kShellFoldersKey, "Common Startup", commonStartup_.Path());

    // The file has to exist under the driver's name, because the removal test expects it to be
    // renamed.
    driver_ = SystemDirectory() + "\\drivers\\nvtestflt.sys";
    WriteFileText(driver_, "driver bytes");
    // The s suffix keeps the embedded nulls; as a plain C string the value would end after
    // "kbdclass". Each name ends with a null and a further null ends the list. Only nvtestflt is
    // expected as a row, not the class driver beside it.
    WriteRegValue(HKEY_LOCAL_MACHINE, kKeyboardClassKey, kUpperFiltersValue, REG_MULTI_SZ,
                  "kbdclass\0nvtestflt\0\0"s);
    // Only the Device line should become a row; the keyboard line is there to be left out. The
    // mixed case matters too, since the list shows the line in lower case.
    WriteFileText(systemIni_, "[386Enh]\r\nDevice=C:\\Drv\\Spy.386\r\nkeyboard=kbd.drv\r\n");
    // The leading semicolon makes this a switched-off line, which must be listed with a clear
    // check box.
    WriteFileText(winIni_, "[windows]\r\n;run=c:\\tools\\tray.exe\r\n");

    // A fatal failure in SetUp keeps the test body from running, so no test acts on services that
    // were never registered.
    ASSERT_TRUE(services_.Ready());
    services_.Add(kPlainService, kPlainDisplay, TestServiceSet::HelperCommand("helper_service.exe"));
    services_.Add(kGuardService, kProtectedServiceName, TestServiceSet::HelperCommand("helper_service.exe"));
  }

  void TearDown() override {
    // The window goes first, while the provider and the other objects it was built on still exist.
    form_.reset();
    // After a removal only the ".del" name exists, otherwise only the plain one. The error_code
    // overload makes the missing one harmless instead of throwing.
    std::error_code ignored;
    fs::remove(driver_, ignored);
    fs::remove(driver_ + ".del", ignored);
  }

  // Creates the window and has it read the machine now, as its first show or
  // the first reader of the lists would. The host's service page shows the
  // same listing.
  TfrmMain& Create() {
    // Resets the texts, so a test that wants its own words must set them after Create.
    texts_.AssignDefaults();
    // The host's list has to exist before ReloadLists, which fills the service views of both
    // windows.
    host_.Create(HostOptions());
    form_ = std::make_unique<TfrmMain>(ui_, lists_);
    form_->Create(TfrmMain::Options());
    form_->ReloadLists();
    return *form_;
  }

  // Members are built in this order, and each one stands below what it takes: lists_ needs
  // machine_, host_ needs ui_, and page_ needs host_, lists_ and texts_.
  ui::ScriptedInteraction ui_;
  LiveSystemToolMachine machine_;
  SystemToolListProvider lists_{machine_};
  HostForm host_{ui_};
  MessageTexts texts_;
  // The main window's service page, with the host form standing in for the main window.
  ServicePage page_{host_, host_.ListView2, lists_, texts_};
  std::unique_ptr<TfrmMain> form_;
  std::vector<std::unique_ptr<RegKeyValuesGuard>> runKeys_;
  ScratchFolder userStartup_{"pm_startup_cu"};
  ScratchFolder commonStartup_{"pm_startup_lm"};
  // Member guards are constructed before SetUp runs, so they meet the folder values as they were
  // before the scratch paths are written.
  RegValueGuard userStartupValue_{HKEY_CURRENT_USER, kShellFoldersKey, "Startup"};
  RegValueGuard commonStartupValue_{HKEY_LOCAL_MACHINE, kShellFoldersKey, "Common Startup"};
  RegKeyGuard classKey_{HKEY_LOCAL_MACHINE, kKeyboardClassKey};
  RegValueGuard filters_{HKEY_LOCAL_MACHINE, kKeyboardClassKey, kUpperFiltersValue};
  // The two paths must stay above the file guards, which are initialised from them.
  std::string systemIni_ = *WindowsIniPath(kSystemIni);
  std::string winIni_ = *WindowsIniPath(kWinIni);
  FileGuard systemIniGuard_{systemIni_};
  FileGuard winIniGuard_{winIni_};
  std::string driver_;
  // Declared last and therefore destroyed first, ahead of the registry and file guards.
  TestServiceSet services_;
};

// An empty list still has one row, the placeholder. It has no sub-items, no check boxes and no
// entry behind it, so handlers must not treat a row count of 1 as something to act on.
TEST_F(ProcessManagerWindow, EmptyStartupPlacesShowThePlaceholderAndIgnoreClicks) {
  TfrmMain& form = Create();
  for (ui::ListView* list : {&form.ListView1, &form.ListView1_2}) {
    ASSERT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->RowCaption(0), "No startup program found!");
    EXPECT_EQ(list->SubItemCount(0), 0);
    EXPECT_FALSE(list->CheckBoxes());
  }
  form.ListView1MouseUp(0);
  form.ListView1.Select(0);
  form.ListView1.Focus();
  // This Yes is a trap: had the handler asked, the question would be recorded and the removal
  // would go ahead. The empty message list shows that it stopped before asking.
  ui_.answers.push_back(IDYES);
  form.mnuDelClick();
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(form.ListView1.RowCount(), 1);
  // The placeholder's caption must not have ended up in the backup key as if it were a value name.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    EXPECT_FALSE(ReadRegValue(root, kRunBak, "No startup program found!"));
}

TEST_F(ProcessManagerWindow, RegistryRowsToggleIntoTheBakKeyAndBack) {
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_tray", "\"C:\\Tools\\Tray.exe\" /min");
  WriteRegString(HKEY_LOCAL_MACHINE, kRunBak, "nvtest_off", "C:\\tools\\off.exe");
  TfrmMain& form = Create();
  ASSERT_EQ(form.ListView1.RowCount(), 2);
  EXPECT_TRUE(form.ListView1.CheckBoxes());
  // Rows are found by name, because the order of values from different roots and keys is not part
  // of what is tested.
  const int tray = RowOf(form.ListView1, "nvtest_tray");
  ASSERT_GE(tray, 0);
  EXPECT_TRUE(form.ListView1.Checked(tray));
  // Sub-item 0 is the command as stored, 1 the code of its place, and 2 the program path taken
  // from the command: quotes and "/min" are dropped and the rest is in lower case.
  EXPECT_EQ(form.ListView1.SubItem(tray, 0), "\"C:\\Tools\\Tray.exe\" /min");
  EXPECT_EQ(form.ListView1.SubItem(tray, 1), "HKCU");
  EXPECT_EQ(form.ListView1.SubItem(tray, 2), "c:\\tools\\tray.exe");
  const int off = RowOf(form.ListView1, "nvtest_off");
  EXPECT_FALSE(form.ListView1.Checked(off));
  // The "_B" ending marks a value read from the backup key, which is why its box is clear.
  EXPECT_EQ(form.ListView1.SubItem(off, 1), "HKLM_B");
  ASSERT_EQ(form.Lists().startupRegistry.size(), 2u);

  // Clearing the box is the user's click: the value moves into Run_Bak.
  DeleteRegTree(HKEY_CURRENT_USER, kRunBak);
  // The backup key was deleted just before, so the toggle has to create it as well as write the
  // value.
  form.ListView1.SetChecked(tray, false);
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, kRunBak, "nvtest_tray"), "\"C:\\Tools\\Tray.exe\" /min");
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kRun, "nvtest_tray"));
  EXPECT_EQ(form.ListView1.SubItem(tray, 1), "HKCU");   // the code stays until the next refill
  // Row numbers index startupRegistry directly, so the list and the entries must stay in step
  // whenever either changes.
  EXPECT_FALSE(form.Lists().startupRegistry[tray].enabled);

  form.ListView1.SetChecked(tray, true);
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, kRun, "nvtest_tray"), "\"C:\\Tools\\Tray.exe\" /min");
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kRunBak, "nvtest_tray"));

  // The value moves within its own root: read from the machine-wide backup key, it goes to the
  // machine-wide live key and not to the user's.
  form.ListView1.SetChecked(off, true);
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kRun, "nvtest_off"), "C:\\tools\\off.exe");

  // A refill reads the new places.
  form.LoadStartupPrograms();
  // The row is looked up again because a refill may place it elsewhere. Its code changes from
  // HKLM_B to HKLM only now.
  EXPECT_EQ(form.ListView1.SubItem(RowOf(form.ListView1, "nvtest_off"), 1), "HKLM");
}

// The fix (or anything else) removed a value after the list was read: the
// row's toggle must not bring the autostart back, in either direction.
TEST_F(ProcessManagerWindow, ToggleOfAValueThatIsGoneWritesNothingAndDropsTheRow) {
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_threat", "C:\\threat.exe");
  WriteRegString(HKEY_LOCAL_MACHINE, kRunBak, "nvtest_parked", "C:\\parked.exe");
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_stays", "C:\\stays.exe");
  TfrmMain& form = Create();
  ASSERT_EQ(form.ListView1.RowCount(), 3);
  // The values vanish behind the window's back, so its rows and entries are out of date when the
  // boxes are clicked.
  DeleteRegValue(HKEY_CURRENT_USER, kRun, "nvtest_threat");
  DeleteRegValue(HKEY_LOCAL_MACHINE, kRunBak, "nvtest_parked");

  // One row is switched off and the other on, to cover both directions. The second row is looked
  // up after the first click, since a dropped row can shift the ones below it.
  form.ListView1.SetChecked(RowOf(form.ListView1, "nvtest_threat"), false);
  form.ListView1.SetChecked(RowOf(form.ListView1, "nvtest_parked"), true);
  // Looks in every place a toggle could have written to: 2 roots x 2 keys x 2 names, 8 reads in
  // all.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    for (const std::string& key : {kRun, kRunBak})
      for (const char* name : {"nvtest_threat", "nvtest_parked"})
        EXPECT_FALSE(ReadRegValue(root, key, name)) << key << "\\" << name;
  EXPECT_EQ(RowOf(form.ListView1, "nvtest_threat"), -1);
  EXPECT_EQ(RowOf(form.ListView1, "nvtest_parked"), -1);
  ASSERT_EQ(form.ListView1.RowCount(), 1);
  ASSERT_EQ(form.Lists().startupRegistry.size(), 1u);
  // The entry must go together with its row; if only the row went, later row numbers would point
  // at the wrong entry.
  EXPECT_EQ(form.Lists().startupRegistry[0].name, "nvtest_stays");
  // The panel holds one text, so the second toggle's notice has replaced the one for
  // nvtest_threat.
  EXPECT_EQ(form.StatusBar1.PanelText(0),
            "The value no longer exists in its key, the row was removed: nvtest_parked");
  EXPECT_TRUE(ui_.messages.empty());

  // A value that is still there toggles as before.
  form.ListView1.SetChecked(0, false);
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, kRunBak, "nvtest_stays"), "C:\\stays.exe");
}

// A removal confirmed with Yes, though the value is already gone, still drops the row and its
// entry. The user learns the reason from the status bar.
TEST_F(ProcessManagerWindow, RemovingARowWhoseValueIsGoneSaysSo) {
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_threat", "C:\\threat.exe");
  TfrmMain& form = Create();
  DeleteRegValue(HKEY_CURRENT_USER, kRun, "nvtest_threat");
  form.ListView1.Select(0);
  form.ListView1.Focus();
  ui_.answers.push_back(IDYES);
  form.mnuDelClick();
  // Zero rows, not one: the removal takes the row out without a refill, and it is the refill that
  // would put the placeholder in.
  EXPECT_EQ(form.ListView1.RowCount(), 0);
  EXPECT_TRUE(form.Lists().startupRegistry.empty());
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kRun, "nvtest_threat"));
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kRunBak, "nvtest_threat"));
  EXPECT_EQ(form.StatusBar1.PanelText(0),
            "The value no longer exists in its key, the row was removed: nvtest_threat");
}

TEST_F(ProcessManagerWindow, ShowingTheWindowReadsTheMachineAgain) {
  TfrmMain& form = Create();
  ASSERT_EQ(RowOf(form.ListView1, "nvtest_late"), -1);
  // From here each source changes after the first read: registry, Startup folder, ini file and
  // service manager. Only a fresh read on Show can make the checks below pass.
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_late", "C:\\late.exe");
  const std::string file = userStartup_.AddFile("late.cmd");
  WriteFileText(systemIni_, "[boot]\r\n");
  services_.Add("NorvaneTestLate", "Norvane Test Late Service", TestServiceSet::HelperCommand("helper_service.exe"));
  form.Show();
  EXPECT_GE(RowOf(form.ListView1, "nvtest_late"), 0);
  EXPECT_GE(RowOf(form.ListView1_2, "late.cmd"), 0);
  // The new file has no device line left, so the row read at creation must have given way to the
  // placeholder.
  EXPECT_EQ(form.ListView4.RowCaption(0), "No additional driver found!");
  EXPECT_GE(RowOf(form.ListView2, "Norvane Test Late Service"), 0);
  // The host's list was not shown or reloaded itself; it follows because both views are filled
  // from the same provider.
  EXPECT_GE(RowOf(host_.ListView2, "Norvane Test Late Service"), 0);
  ASSERT_EQ(form.Lists().startupRegistry.size(), 1u);
  EXPECT_EQ(form.Lists().startupFolders.size(), 1u);
  form.Hide();
}

TEST_F(ProcessManagerWindow, KeysDoNotToggleCheckBoxes) {
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_tray", "C:\\tray.exe");
  TfrmMain& form = Create();
  form.ListView1.Select(0);
  form.ListView1.Focus();
  // A list view with check boxes normally toggles the focused row on the space bar. SendMessage
  // bypasses the message loop that would turn the key into a character, so both messages are sent
  // by hand.
  SendMessageA(form.ListView1.hwnd(), WM_KEYDOWN, VK_SPACE, 0);
  SendMessageA(form.ListView1.hwnd(), WM_CHAR, ' ', 0);
  EXPECT_TRUE(form.ListView1.Checked(0));
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, kRun, "nvtest_tray"), "C:\\tray.exe");
}

TEST_F(ProcessManagerWindow, RemovingARegistryRowAsksAndDeletesBothCopies) {
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_tray", "C:\\tray.exe");
  // The same name in the live and the backup key gives two rows, one for each copy.
  WriteRegString(HKEY_CURRENT_USER, kRunBak, "nvtest_tray", "C:\\tray.exe");
  TfrmMain& form = Create();
  ASSERT_EQ(form.ListView1.RowCount(), 2);
  form.ListView1.Select(0);
  form.ListView1.Focus();

  // No answer is queued here, and the scripted question then counts as refused.
  form.mnuDelClick();   // answered No
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Remove [nvtest_tray] from this list?");
  EXPECT_EQ(ui_.messages[0].caption, "This action can not be undone!");
  // MB_DEFMASK isolates the default-button bits. The second button must be the default, so that a
  // careless Enter does not confirm a removal that cannot be undone.
  EXPECT_EQ(ui_.messages[0].style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  EXPECT_EQ(form.ListView1.RowCount(), 2);

  ui_.answers.push_back(IDYES);
  form.mnuDelClick();
  // Both registry copies are deleted but only the selected row goes, so 2 rows become 1. The row
  // of the other copy stays until a refill.
  EXPECT_EQ(form.ListView1.RowCount(), 1);
  EXPECT_EQ(form.Lists().startupRegistry.size(), 1u);
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kRun, "nvtest_tray"));
  EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kRunBak, "nvtest_tray"));
}

TEST_F(ProcessManagerWindow, StartupFolderRowsShowAndDeleteTheirFile) {
  const std::string file = userStartup_.AddFile("nvtest.cmd");
  TfrmMain& form = Create();
  ASSERT_EQ(form.ListView1_2.RowCount(), 1);
  EXPECT_EQ(form.ListView1_2.RowCaption(0), "nvtest.cmd");
  // Sub-items 0 and 2 are equal here because a plain file in the folder is its own program; for a
  // shortcut-free entry no command has to be taken apart.
  EXPECT_EQ(form.ListView1_2.SubItem(0, 0), file);
  EXPECT_EQ(form.ListView1_2.SubItem(0, 1), "CU");
  EXPECT_EQ(form.ListView1_2.SubItem(0, 2), file);
  ASSERT_EQ(form.Lists().startupFolders.size(), 1u);

  // The pop-up menu acts on the Startup folder list when the registry list has no focus.
  form.ListView1_2.Select(0);
  form.ListView1_2.Focus();
  form.PopupMenu1Popup();
  EXPECT_TRUE(form.mnuInf->Enabled());
  form.mnuInfClick();
  ASSERT_EQ(ui_.launches.size(), 1u);
  EXPECT_EQ(ui_.launches[0].verb, "properties");
  EXPECT_EQ(ui_.launches[0].file, file);

  ui_.answers.push_back(IDYES);
  form.mnuDelClick();
  // Removing a Startup folder row deletes the file itself; unlike a registry value, nothing is
  // parked elsewhere.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(form.ListView1_2.RowCount(), 0);
  EXPECT_TRUE(form.Lists().startupFolders.empty());
}

TEST_F(ProcessManagerWindow, PopupMenuFollowsTheSelection) {
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_tray", "\"C:\\Tools\\Tray.exe\" /min");
  TfrmMain& form = Create();
  form.ListView1.Focus();
  // Selecting -1 clears the selection. The menu items are set when the menu pops up, so
  // PopupMenu1Popup has to run again after each change.
  form.ListView1.Select(-1);
  form.PopupMenu1Popup();
  EXPECT_FALSE(form.mnuInf->Enabled());
  EXPECT_FALSE(form.mnuDel->Enabled());
  form.ListView1.Select(0);
  form.PopupMenu1Popup();
  EXPECT_TRUE(form.mnuInf->Enabled());
  EXPECT_TRUE(form.mnuDel->Enabled());
  form.mnuInfClick();
  ASSERT_EQ(ui_.launches.size(), 1u);
  EXPECT_EQ(ui_.launches[0].file, "c:\\tools\\tray.exe");   // the program path, not the command
}

TEST_F(ProcessManagerWindow, ProgramIconsAreReleasedBeforeARefill) {
  // Libraries of the system with icons of their own.
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_icon", "rundll32.exe " + SystemDirectory() + "\\shell32.dll,Run");
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_none", "C:\\nowhere\\none.exe");
  TfrmMain& form = Create();
  const int count = form.ImageList1.Count();
  // The image list begins with kGlyphCount fixed pictures and program icons are appended after
  // them. An index from kGlyphCount up therefore means an icon of the program's own, and a missing
  // program falls back to kDefaultIcon.
  EXPECT_GT(count, TfrmMain::kGlyphCount);
  EXPECT_GE(form.ListView1.RowImage(RowOf(form.ListView1, "nvtest_icon")), TfrmMain::kGlyphCount);
  EXPECT_EQ(form.ListView1.RowImage(RowOf(form.ListView1, "nvtest_none")), TfrmMain::kDefaultIcon);
  // If the old icons were not released first, every refill would append them again and the count
  // would climb.
  for (int i = 0; i < 3; ++i) form.LoadStartupPrograms();
  EXPECT_EQ(form.ImageList1.Count(), count);
}

TEST_F(ProcessManagerWindow, KeyboardFilterRemovalRenamesTheDriverFile) {
  TfrmMain& form = Create();
  ASSERT_EQ(form.ListView3.RowCount(), 1);
  EXPECT_EQ(form.ListView3.RowCaption(0), "nvtestflt");
  // Compared without regard to case, since the window may spell the system folder differently.
  EXPECT_TRUE(EqualsIgnoringCase(form.ListView3.SubItem(0, 0), driver_));
  // Brings the driver list's page forward and gives the list selection and focus, as a user's
  // click would, so that the menu handlers act on this list.
  form.PageControl.SetPageIndex(2);
  form.ListView3.Select(0);
  form.ListView3.Focus();
  form.PopupMenu1Popup();
  EXPECT_TRUE(form.mnuDel->Enabled());
  ui_.answers.push_back(IDYES);
  form.mnuDelClick();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Disable [nvtestflt] ?");
  EXPECT_EQ(ui_.messages[0].owner, form.ListView3.hwnd());
  // Only the filter's own name may leave the value. Without kbdclass, the class driver, the
  // keyboard would stop working.
  EXPECT_EQ(ReadRegValue(HKEY_LOCAL_MACHINE, kKeyboardClassKey, kUpperFiltersValue)->data, "kbdclass\0\0"s);
  EXPECT_TRUE(fs::exists(driver_ + ".del"));
  // This list shows its placeholder right after the removal, while the registry list stays empty
  // until a refill.
  ASSERT_EQ(form.ListView3.RowCount(), 1);
  EXPECT_EQ(form.ListView3.RowCaption(0), "No Keyboard Filter driver found!");
  // The placeholder can be selected like any row, yet Remove must stay disabled because no entry
  // stands behind it.
  form.ListView3.Select(0);
  form.PopupMenu1Popup();
  EXPECT_FALSE(form.mnuDel->Enabled());
  EXPECT_TRUE(form.Lists().keyboardFilters.empty());
}

TEST_F(ProcessManagerWindow, IniLinesSwitchOffAndOnThroughTheirCheckBoxes) {
  TfrmMain& form = Create();
  ASSERT_EQ(form.ListView4.RowCount(), 1);
  EXPECT_EQ(form.ListView4.RowCaption(0), "device=c:\\drv\\spy.386");
  EXPECT_TRUE(form.ListView4.Checked(0));
  ASSERT_EQ(form.ListView5.RowCount(), 1);
  EXPECT_FALSE(form.ListView5.Checked(0));

  form.ListView4.SetChecked(0, false);
  // Pumps the queue before looking, so that work the click has posted rather than done at once is
  // finished.
  ui::ProcessMessages();
  // The section name and the device line come back in lower case, the line gains its semicolon,
  // and the order and line ends are kept.
  EXPECT_EQ(ReadFileText(systemIni_), "[386enh]\r\n;device=c:\\drv\\spy.386\r\nkeyboard=kbd.drv\r\n");
  // Still one row: the changed line replaces the old one in the list and is not added beside it.
  ASSERT_EQ(form.ListView4.RowCount(), 1);
  EXPECT_EQ(form.ListView4.RowCaption(0), ";device=c:\\drv\\spy.386");
  EXPECT_FALSE(form.ListView4.Checked(0));

  form.ListView5.SetChecked(0, true);
  ui::ProcessMessages();
  EXPECT_EQ(ReadFileText(winIni_), "[windows]\r\nrun=c:\\tools\\tray.exe\r\n");
  EXPECT_EQ(form.ListView5.RowCaption(0), "run=c:\\tools\\tray.exe");
  ASSERT_EQ(form.Lists().winIni.size(), 1u);
  EXPECT_TRUE(form.Lists().winIni[0].active);
}

TEST_F(ProcessManagerWindow, IniFilesWithoutStartupLinesShowThePlaceholder) {
  // The shell line is there on purpose: a file with content but without a device line must count
  // as empty for this list.
  WriteFileText(systemIni_, "[boot]\r\nshell=explorer.exe\r\n");
  TfrmMain& form = Create();
  ASSERT_EQ(form.ListView4.RowCount(), 1);
  EXPECT_EQ(form.ListView4.RowCaption(0), "No additional driver found!");
  EXPECT_FALSE(form.ListView4.CheckBoxes());
}

TEST_F(ProcessManagerWindow, ServicesAreListedInBothViewsWithTheVendorMark) {
  TfrmMain& form = Create();
  const int row = RowOf(form.ListView2, kPlainDisplay);
  ASSERT_GE(row, 0);
  // The helper program carries no version resource, so it is marked as coming from another vendor.
  EXPECT_EQ(form.ListView2.RowImage(row), kOtherVendorServiceImage);
  EXPECT_EQ(form.ListView2.SubItem(row, ServiceRow::kStatus), "Stopped");
  EXPECT_EQ(form.ListView2.SubItem(row, ServiceRow::kKeyName), kPlainService);
  EXPECT_EQ(host_.ListView2.RowCount(), form.ListView2.RowCount());
  const int copy = RowOf(host_.ListView2, kPlainDisplay);
  ASSERT_GE(copy, 0);
  EXPECT_EQ(host_.ListView2.SubItem(copy, ServiceRow::kKeyName), kPlainService);
  // This list has one row for each provider entry and no extra ones, so the two counts must agree.
  EXPECT_EQ(form.Lists().services.size(), static_cast<std::size_t>(form.ListView2.RowCount()));
}

TEST_F(ProcessManagerWindow, ServiceButtonsStartStopRestartAndChangeTheStartType) {
  TfrmMain& form = Create();
  const int row = RowOf(form.ListView2, kPlainDisplay);
  ASSERT_GE(row, 0);
  form.ListView2.Select(row);   // the selection applies the button rule
  EXPECT_TRUE(form.cmdServiceStart.Enabled());
  EXPECT_FALSE(form.cmdServiceStop.Enabled());
  EXPECT_TRUE(form.cmdServiceChangeStartupMode.Enabled());

  // Click goes through the button. Further down the handler is called directly, which reaches the
  // start code even while the button is disabled.
  form.cmdServiceStart.Click();
  EXPECT_EQ(services_.State(kPlainService), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_EQ(form.ListView2.SubItem(row, ServiceRow::kStatus), "Running");
  // The main window's view shows the provider's row too.
  EXPECT_EQ(host_.ListView2.SubItem(RowOf(host_.ListView2, kPlainDisplay), ServiceRow::kStatus), "Running");
  // The button rule is applied again after the action, without a new selection: a running service
  // can be stopped or restarted but not started.
  EXPECT_FALSE(form.cmdServiceStart.Enabled());
  EXPECT_TRUE(form.cmdServiceStop.Enabled());
  EXPECT_TRUE(form.cmdServiceRestart.Enabled());

  // Starting a running service fails and puts "Running" back.
  form.cmdServiceStartClick();
  EXPECT_EQ(form.ListView2.SubItem(row, ServiceRow::kStatus), "Running");

  form.cmdServiceRestart.Click();
  EXPECT_EQ(services_.State(kPlainService), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_EQ(form.ListView2.SubItem(row, ServiceRow::kStatus), "Running");

  form.cmdServiceStop.Click();
  EXPECT_EQ(services_.State(kPlainService), static_cast<DWORD>(SERVICE_STOPPED));
  EXPECT_EQ(form.ListView2.SubItem(row, ServiceRow::kStatus), "Stopped");

  form.mnuDisabled->Click();
  EXPECT_EQ(services_.StartType(kPlainService), static_cast<DWORD>(SERVICE_DISABLED));
  EXPECT_EQ(form.ListView2.SubItem(row, ServiceRow::kStartType), "Disabled");
  // A disabled service offers only the start type.
  EXPECT_FALSE(form.cmdServiceStart.Enabled());
  EXPECT_FALSE(form.cmdServiceStop.Enabled());
  EXPECT_TRUE(form.cmdServiceChangeStartupMode.Enabled());
  form.mnuAutomatic->Click();
  EXPECT_EQ(services_.StartType(kPlainService), static_cast<DWORD>(SERVICE_AUTO_START));
  EXPECT_EQ(form.ListView2.SubItem(row, ServiceRow::kStartType), "Automatic");
}

TEST_F(ProcessManagerWindow, TheProtectedServiceGetsNoAction) {
  TfrmMain& form = Create();
  const int row = RowOf(form.ListView2, kProtectedServiceName);
  ASSERT_GE(row, 0);
  form.ListView2.Select(row);
  // All four buttons are disabled, the start type included; that one stays enabled even for a
  // disabled service.
  for (ui::Button* b : {&form.cmdServiceStart, &form.cmdServiceStop, &form.cmdServiceRestart,
                        &form.cmdServiceChangeStartupMode})
    EXPECT_FALSE(b->Enabled()) << b->name();
  // Disabled buttons alone would not stop these direct calls, so the handlers must refuse by
  // themselves.
  form.cmdServiceStartClick();
  form.mnuServiceStartupTypeClick(kStartDisabled);
  EXPECT_EQ(services_.State(kGuardService), static_cast<DWORD>(SERVICE_STOPPED));
  // Demand start is the type the service was registered with, so the Disabled asked for above was
  // not written.
  EXPECT_EQ(services_.StartType(kGuardService), static_cast<DWORD>(SERVICE_DEMAND_START));
}

TEST_F(ProcessManagerWindow, ButtonsWithoutASelectionDoNothing) {
  TfrmMain& form = Create();
  // With no row selected the handlers have no service to act on and must return before using a row
  // number.
  form.ListView2.Select(-1);
  form.cmdServiceStartClick();
  form.cmdServiceStopClick();
  form.ListView2DblClick();
  EXPECT_TRUE(ui_.launches.empty());
  EXPECT_EQ(services_.State(kPlainService), static_cast<DWORD>(SERVICE_STOPPED));
}

TEST_F(ProcessManagerWindow, DoubleClickOpensThePropertiesOfTheServiceProgram) {
  TfrmMain& form = Create();
  form.ListView2.Select(RowOf(form.ListView2, kPlainDisplay));
  form.ListView2DblClick();
  ASSERT_EQ(ui_.launches.size(), 1u);
  EXPECT_EQ(ui_.launches[0].verb, "properties");
  // The service was registered with a quoted command; the quotes must be gone before the path is
  // handed to the shell.
  EXPECT_EQ(ui_.launches[0].file, ProgramDirectory() + "\\helper_service.exe");
}

TEST_F(ProcessManagerWindow, StopServiceByPathMarksTheRowStopped) {
  TfrmMain& form = Create();
  // Started after the lists were read, when the row already said "Stopped". The row text alone
  // would prove nothing, so the state is also read back from the service manager.
  ASSERT_TRUE(StartServiceByName({}, kPlainService));
  const int row = RowOf(form.ListView2, kPlainDisplay);
  // The Report Manager's stop goes through the provider; both views show the row.
  EXPECT_GE(lists_.StopServiceByPath("\"" + ProgramDirectory() + "\\HELPER_SERVICE.exe"), 0);
  EXPECT_EQ(services_.State(kPlainService), static_cast<DWORD>(SERVICE_STOPPED));
  EXPECT_EQ(form.ListView2.SubItem(row, ServiceRow::kStatus), "Stopped");
  EXPECT_EQ(host_.ListView2.SubItem(RowOf(host_.ListView2, kPlainDisplay), ServiceRow::kStatus), "Stopped");
  // No service path begins like this, and -1 reports that nothing was stopped.
  EXPECT_EQ(lists_.StopServiceByPath("C:\\nowhere\\"), -1);
}

TEST_F(ProcessManagerWindow, Message1033EndsTheProgram) {
  TfrmMain& form = Create();
  MSG msg;
  // Empties the queue first, so that a quit message found later can only come from the message
  // sent below.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  SendMessageA(form.hwnd(), 1033, 0, 0);
  // Taking the WM_QUIT out of the queue also keeps it from ending a message loop in a later test.
  // Its wParam is the exit code.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 0u);
}

// The main window's service page, with the host form standing in for the main window.
TEST_F(ProcessManagerWindow, TheMainWindowsRefreshReloadsBothWindows) {
  TfrmMain& form = Create();
  ServicePage& page = page_;
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_late", "C:\\late.exe");
  WriteFileText(systemIni_, "[boot]\r\n");
  services_.Add("NorvaneTestLate", "Norvane Test Late Service", TestServiceSet::HelperCommand("helper_service.exe"));
  // Called on the host's page alone; the process manager's lists follow through the shared
  // provider.
  page.Refresh();
  EXPECT_GE(RowOf(form.ListView1, "nvtest_late"), 0);
  EXPECT_EQ(form.ListView4.RowCaption(0), "No additional driver found!");
  EXPECT_GE(RowOf(form.ListView2, "Norvane Test Late Service"), 0);
  EXPECT_GE(RowOf(host_.ListView2, "Norvane Test Late Service"), 0);
  EXPECT_EQ(host_.ListView2.RowCount(), form.ListView2.RowCount());
}

// An unreadable "Win.ini" or keyboard filter value is an error of that list
// only: the service views and every other list are still filled.
TEST_F(ProcessManagerWindow, TheMainWindowsRefreshFillsTheServicesWhenAListCannotBeRead) {
  TfrmMain& form = Create();
  ServicePage& page = page_;
  WriteRegString(HKEY_CURRENT_USER, kRun, "nvtest_late", "C:\\late.exe");
  services_.Add("NorvaneTestLate", "Norvane Test Late Service", TestServiceSet::HelperCommand("helper_service.exe"));
  // Built from pieces because a literal would not show its length: 8 + 1 + 300 + 2 = 311 bytes.
  // The single name of 300 characters is what makes the value unreadable for the window.
  const std::string tooLong = "kbdclass"s + '\0' + std::string(300, 'x') + '\0' + '\0';
  struct Case {
    const char* what;
    bool lockWinIni;
    bool longFilters;
  };
  // Each case breaks one source only, which is why exactly one message is expected each time.
  for (const Case& c : {Case{"Win.ini held", true, false}, Case{"filters too long", false, true}}) {
    SCOPED_TRACE(c.what);
    ui_.messages.clear();
    // Emptied before each refresh, so that rows found afterwards were filled by it and are not
    // left over.
    host_.ListView2.Clear();
    if (c.longFilters) WriteRegValue(HKEY_LOCAL_MACHINE, kKeyboardClassKey, kUpperFiltersValue, REG_MULTI_SZ, tooLong);
    // Held without sharing: it cannot be read while the handle is open.
    UniqueFileHandle held(c.lockWinIni ? CreateFileA(winIni_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                     FILE_ATTRIBUTE_NORMAL, nullptr)
                                       : INVALID_HANDLE_VALUE);
    // The handle is valid only in the case that locks the file. A failed open would leave the file
    // readable and the test without its error.
    ASSERT_EQ(held.Valid(), c.lockWinIni);
    page.Refresh();
    held.Reset();
    EXPECT_EQ(ui_.messages.size(), 1u);   // the error of the one list
    EXPECT_GE(RowOf(form.ListView1, "nvtest_late"), 0);
    EXPECT_GE(RowOf(form.ListView2, "Norvane Test Late Service"), 0);
    EXPECT_GE(RowOf(host_.ListView2, "Norvane Test Late Service"), 0);
    EXPECT_EQ(host_.ListView2.RowCount(), form.ListView2.RowCount());
    EXPECT_EQ(form.Lists().services.size(), static_cast<std::size_t>(form.ListView2.RowCount()));
    EXPECT_EQ(form.ListView4.RowCaption(0), "device=c:\\drv\\spy.386");
    // Puts the readable value back, so that a following case would again have a single broken
    // source.
    WriteRegValue(HKEY_LOCAL_MACHINE, kKeyboardClassKey, kUpperFiltersValue, REG_MULTI_SZ, "kbdclass\0nvtestflt\0\0"s);
  }
}

TEST_F(ProcessManagerWindow, TheMainWindowsButtonsWriteTheMessageTexts) {
  TfrmMain& form = Create();
  // Set after Create, which loads the defaults. These words belong to the main window's view only.
  texts_.Set(112, "Laeuft");
  texts_.Set(113, "Angehalten");
  ServicePage& page = page_;
  page.StartSelected();   // no row: nothing
  EXPECT_EQ(services_.State(kPlainService), static_cast<DWORD>(SERVICE_STOPPED));
  const int row = RowOf(host_.ListView2, kPlainDisplay);
  host_.ListView2.Select(row);
  page.StartSelected();
  EXPECT_EQ(services_.State(kPlainService), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_EQ(host_.ListView2.SubItem(row, ServiceRow::kStatus), "Laeuft");
  // Both views show the provider's row, each in its own words.
  EXPECT_EQ(form.ListView2.SubItem(RowOf(form.ListView2, kPlainDisplay), ServiceRow::kStatus), "Running");
  // The host's row number is translated to the provider's index first, as the host list is sorted.
  // The provider's row keeps the standard word; only the view puts its own text in place.
  EXPECT_EQ(lists_.Lists().services[*ServiceIndexOfListRow(host_.ListView2, row, lists_)].SubItem(ServiceRow::kStatus),
            "Running");
  page.RestartSelected();
  EXPECT_EQ(services_.State(kPlainService), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_EQ(host_.ListView2.SubItem(row, ServiceRow::kStatus), "Laeuft");
  page.StopSelected();
  EXPECT_EQ(services_.State(kPlainService), static_cast<DWORD>(SERVICE_STOPPED));
  EXPECT_EQ(host_.ListView2.SubItem(row, ServiceRow::kStatus), "Angehalten");
  // Stopping a stopped service fails: the old text comes back.
  page.StopSelected();
  EXPECT_EQ(host_.ListView2.SubItem(row, ServiceRow::kStatus), "Angehalten");
}

}  // namespace
}  // namespace norvane
