// The Ignore list window in this process under Wine: its lists on real list
// files in a temporary program folder, the registry as it is, files deleted
// from disk, and message boxes and the folder dialog scripted.
#include "ignore/ignore_list_window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../database/test_files.h"
#include "ui/scripted_interaction.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;

// SetUp and TearDown delete this key with everything under it, so a test may leave values here but
// nothing else may be kept below it.
constexpr const char* kTestKey = "Software\\NorvaneTest\\IgnoreWindow";

// Binary mode keeps each CR LF as it is on disk. A file that cannot be opened reads as an empty
// string, which differs from the "0\r\n" of a saved empty list.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The recorded data is a path that no test puts in the registry, so a hint built from the record
// instead of the live value would be noticed. In the expected texts root code 1 is
// HKEY_CURRENT_USER, 2 is HKEY_LOCAL_MACHINE, and 7 and 9 have no name.
TRegIgnoreList RegEntry(int root, const std::string& key, const std::string& value, bool isNew) {
  TRegIgnoreList e;
  e.RootKeyCode = root;
  e.KeyPath = key;
  e.ValueName = value;
  e.Information = "noted by hand";
  e.ValueData = "C:\\recorded.exe";
  e.IsNewValue = isNew;
  return e;
}

class IgnoreListWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // File names are appended to program_ directly, so the folder's path has to bring its own
    // closing separator.
    program_ = dir_.Folder();
    // A run that was ended before its TearDown may have left values behind. The result is ignored
    // because the key is normally absent.
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
  }
  void TearDown() override {
    form_.reset();
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
  }

  // Builds the window without showing it, so no list has been loaded yet. Programs are not ended
  // here: the callback only notes the names it is given in terminated_. The fixture keeps
  // ownership of the returned window.
  TFormIG& Create() {
    form_ = std::make_unique<TFormIG>(ui_, lists_, program_,
                                      [this](const std::string& name) { terminated_.push_back(name); });
    form_->Create(TFormIG::Options());
    return *form_;
  }
  // The window shown with these lists in its files.
  TFormIG& ShowWith(const std::vector<std::string>& paths, const std::vector<TRegIgnoreList>& values = {}) {
    // A separate store writes the files, so lists_ stays empty until Show loads them and whatever
    // a test finds there came from disk.
    IgnoreLists written;
    for (const std::string& path : paths) {
      TFileIgnoreList entry;
      // Each path gets this kind, also one ending in ";", so a folder row made here is marked as a
      // folder by its path alone.
      entry.EntryKind = "File";
      entry.IgnoredPath = path;
      written.AddFileIgnoreEntry(entry);
    }
    for (const TRegIgnoreList& value : values) written.AddRegIgnoreEntry(value);
    // EXPECT is used because ASSERT macros need a function that returns void, and this one returns
    // the window.
    EXPECT_TRUE(written.SaveFileIgnoreList(program_ + kFileIgnoreListName));
    EXPECT_TRUE(written.SaveRegIgnoreList(program_ + kRegIgnoreListName));
    TFormIG& form = Create();
    form.Show();
    return form;
  }
  std::vector<std::string> Rows(const ui::CheckListBox& list) const {
    std::vector<std::string> rows;
    for (int row = 0; row < list.Count(); ++row) rows.push_back(list.Text(row));
    return rows;
  }
  // Row n of List1 has to stand for entry n of the store; comparing this with Rows shows that both
  // sides changed alike.
  std::vector<std::string> StoredPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : lists_.FileIgnoreEntries()) paths.push_back(entry.IgnoredPath);
    return paths;
  }
  // The stream is a temporary that closes at the end of its statement, so the file is no longer
  // open when a test deletes it or opens it without sharing.
  std::string Plant(const std::string& name) const {
    const std::string path = program_ + name;
    std::ofstream(path) << "content";
    return path;
  }

  testing::TempFolder dir_;
  std::string program_;
  IgnoreLists lists_;
  ui::ScriptedInteraction ui_;
  std::vector<std::string> terminated_;
  // Declared last, so it is destroyed before the lists, the scripted answers and the folder that
  // the window works with.
  std::unique_ptr<TFormIG> form_;
};

TEST_F(IgnoreListWindow, ShowLoadsBothListsAndClosingSavesThemEvenEmpty) {
  TFormIG& form = Create();
  EXPECT_EQ(form.Caption(), "Ignore list (Built 20.03.2006)");
  form.Show();
  EXPECT_EQ(form.List1.Count(), 0);
  EXPECT_TRUE(form.List2.Enabled()) << "the registry list takes clicks, so its hint can be seen";
  EXPECT_EQ(form.List1.popupMenu, &form.PopupMenu1);
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(Read(program_ + kFileIgnoreListName), "0\r\n");
  EXPECT_EQ(Read(program_ + kRegIgnoreListName), "0\r\n");
}

TEST_F(IgnoreListWindow, EachShowReloadsTheFilesUntickedAndShowsRegistryRowsByRootName) {
  TFormIG& form = ShowWith({"C:\\a.exe", "D:\\Tools;"}, {RegEntry(2, "Software\\Run", "Tool", true),
                                                          RegEntry(9, "Odd", "Root", false)});
  EXPECT_EQ(Rows(form.List1), (std::vector<std::string>{"C:\\a.exe", "D:\\Tools;"}));
  EXPECT_EQ(Rows(form.List2), (std::vector<std::string>{"HKEY_LOCAL_MACHINE\\Software\\Run\\Tool", "\\Odd\\Root"}));
  form.CheckAllFiles(true);
  lists_.ClearFileIgnoreEntries();   // changes in memory that the files do not hold
  // Hide and not Close, because Close saves: it would write the emptied list over the files and
  // the next Show would find no paths.
  form.Hide();
  form.Show();
  EXPECT_EQ(Rows(form.List1), (std::vector<std::string>{"C:\\a.exe", "D:\\Tools;"}));
  EXPECT_FALSE(form.List1.Checked(0));
  EXPECT_EQ(lists_.FileIgnoreEntries().size(), 2u);
}

TEST_F(IgnoreListWindow, DeletingTickedEntriesKeepsTheOthersInOrderAndTheStoreMatches) {
  TFormIG& form = ShowWith({"C:\\0", "C:\\1", "C:\\2", "C:\\3", "C:\\4"},
                           {RegEntry(1, "K", "a", false), RegEntry(1, "K", "b", false)});
  // Rows 2 and 3 are neighbours on purpose. Removing positions 0, 2 and 3 in rising order would
  // take C:\0, then C:\3, then miss, leaving 1, 2 and 4 instead of 1 and 4.
  for (int row : {0, 2, 3}) form.List1.SetChecked(row, true);
  form.List2.SetChecked(1, true);

  ui_.answers = {IDNO, IDNO};
  form.DeleteCheckedFiles();
  form.DeleteCheckedRegValues();
  EXPECT_EQ(form.List1.Count(), 5);
  EXPECT_EQ(lists_.RegIgnoreEntries().size(), 2u);

  // Yes to the file question, OK to the box that reports success, Yes to the registry question.
  // With the two refused questions and the last report that makes six messages, so index 2 is the
  // first accepted question.
  ui_.answers = {IDYES, IDOK, IDYES};
  form.DeleteCheckedFiles();
  EXPECT_EQ(Rows(form.List1), (std::vector<std::string>{"C:\\1", "C:\\4"}));
  EXPECT_EQ(StoredPaths(), Rows(form.List1));
  form.DeleteCheckedRegValues();
  ASSERT_EQ(lists_.RegIgnoreEntries().size(), 1u);
  EXPECT_EQ(lists_.RegIgnoreEntries()[0].ValueName, "a");
  ASSERT_EQ(ui_.messages.size(), 6u);
  EXPECT_EQ(ui_.messages[2].text, "Do you wan't to delete checked files from ignore list?");
  EXPECT_EQ(ui_.messages[3].caption, "Information");
  EXPECT_EQ(ui_.messages.back().text, "Checked registry values sucessfully deleted from ignore list!");
}

TEST_F(IgnoreListWindow, AddedFoldersAreFolderEntriesAndClearedListsAreSavedEmpty) {
  TFormIG& form = ShowWith({}, {RegEntry(1, "K", "a", false)});
  // One result for each AddFolder call, with nullopt as the cancelled dialog. The same folder
  // twice gives two entries, as duplicates are kept.
  ui_.dialogPaths = {std::string("C:\\Tools"), std::string("C:\\Tools"), std::nullopt};
  form.AddFolder();
  form.AddFolder();
  form.AddFolder();   // cancelled
  EXPECT_EQ(Rows(form.List1), (std::vector<std::string>{"C:\\Tools;", "C:\\Tools;"}));
  EXPECT_EQ(lists_.FileIgnoreEntries()[1], FolderIgnoreEntry("C:\\Tools"));
  form.Close();
  EXPECT_EQ(Read(program_ + kFileIgnoreListName).substr(0, 3), "2\r\n");

  // Loads the saved folders and the registry entry again, so that both clear calls have something
  // to remove.
  form.Show();
  form.ClearFileList();
  form.ClearRegList();
  EXPECT_EQ(form.List1.Count() + form.List2.Count(), 0);
  form.Close();
  EXPECT_EQ(Read(program_ + kFileIgnoreListName), "0\r\n");
  EXPECT_EQ(Read(program_ + kRegIgnoreListName), "0\r\n");
}

TEST_F(IgnoreListWindow, TheRegistryListsHintComesFromTheValueAsItIsNow) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
  const DWORD five = 5;
  RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&five), sizeof five);
  // The size counts the closing zero: ten characters of C:\now.exe and one more.
  RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\now.exe"), 11);
  RegCloseKey(key);
  const std::string missing = "Value does not exists in registry:\rRoot key:HKEY_CURRENT_USER\rPath: ";
  // The hint depends first on whether the value can be read now. If it can, a new value shows its
  // live data and one not marked new gives no hint. If the value or its key is gone, or the root
  // code has no name, the hint says so whatever the mark is.
  const struct {
    TRegIgnoreList entry;
    std::string hint;
  } cases[] = {
      {RegEntry(1, kTestKey, "Number", true),
       "New value was found:\rRoot key:HKEY_CURRENT_USER\rPath: " + std::string(kTestKey) +
           "\rValue name: Number\r5\rInformation:noted by hand"},
      {RegEntry(1, kTestKey, "Text", true),
       "New value was found:\rRoot key:HKEY_CURRENT_USER\rPath: " + std::string(kTestKey) +
           "\rValue name: Text\rC:\\now.exe\rInformation:noted by hand"},
      {RegEntry(1, kTestKey, "Text", false), ""},
      {RegEntry(1, kTestKey, "Gone", false),
       missing + kTestKey + "\rValue name: Gone\rInformation:noted by hand"},
      {RegEntry(1, std::string(kTestKey) + "\\Deleted", "Number", true),
       missing + kTestKey + "\\Deleted\rValue name: Number\rInformation:noted by hand"},
      {RegEntry(7, kTestKey, "Number", true),
       "Value does not exists in registry:\rRoot key:\rPath: " + std::string(kTestKey) +
           "\rValue name: Number\rInformation:noted by hand"},
  };
  std::vector<TRegIgnoreList> values;
  for (const auto& c : cases) values.push_back(c.entry);
  TFormIG& form = ShowWith({}, values);
  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    SCOPED_TRACE(row);
    // Setting the index only selects the row; the click handler has to be called for the hint to
    // be made.
    form.List2.SetItemIndex(row);
    form.List2Click();
    EXPECT_EQ(form.List2.hint, cases[row].hint);
    EXPECT_TRUE(form.List2.showHint);
  }
}

// Ticked rows that name files are deleted from disk after their programs are
// ended; folders and unticked rows stay, and so do the lists. A file that
// cannot be deleted is named once and the loop ends.
TEST_F(IgnoreListWindow, DeletingFilesPhysicallyTakesTickedFilesOnlyAndEndsOnAFileItCannotDelete) {
  const std::string plain = Plant("plain.exe"), readOnly = Plant("read only.exe"), spared = Plant("spared.exe"),
                    held = Plant("held.exe");
  // Windows refuses to delete a read-only file, so the window has to clear that attribute first.
  SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  TFormIG& form = ShowWith({program_ + ";", plain, spared, readOnly, held, program_ + "missing.exe"});
  // Ticks every row but 2, the spared file. Row 0 is the folder and row 5 names a file that does
  // not exist.
  for (int row : {0, 1, 3, 4, 5}) form.List1.SetChecked(row, true);
  // Share mode 0 makes any delete fail while this handle is open.
  HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  ui_.answers = {IDNO};
  form.DeleteFilesPhysically();
  EXPECT_TRUE(fs::exists(plain));

  ui_.answers = {IDYES};
  form.DeleteFilesPhysically();
  CloseHandle(holder);
  EXPECT_FALSE(fs::exists(plain));
  EXPECT_FALSE(fs::exists(readOnly));
  EXPECT_TRUE(fs::exists(spared));
  EXPECT_TRUE(fs::exists(held));
  // List order, names without their folder. The held file is here because its program is ended
  // before the delete is tried; the folder and the missing file are not.
  EXPECT_EQ(terminated_, (std::vector<std::string>{"plain.exe", "read only.exe", "held.exe"}));
  EXPECT_EQ(form.List1.Count(), 6);
  EXPECT_EQ(lists_.FileIgnoreEntries().size(), 6u);
  // The refused question, the accepted one and the failure report: no success box follows when a
  // file is left over.
  ASSERT_EQ(ui_.messages.size(), 3u);
  EXPECT_EQ(ui_.messages[1].text, "Do you wan't to delete checked files psihically?");
  EXPECT_EQ(ui_.messages[2].text, "These files could not be deleted:\r\n" + held);

  // A ticked file that is already gone does not count as a failure. The holder is closed by now,
  // so held.exe can be deleted too if its row is still ticked.
  std::remove(spared.c_str());
  ui_.answers = {IDYES};
  form.List1.SetChecked(2, true);
  form.DeleteFilesPhysically();
  EXPECT_EQ(ui_.messages.back().text, "Checked files sucessfully deleted psihically!");
}

}  // namespace
}  // namespace norvane
