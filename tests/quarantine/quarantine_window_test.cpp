// The Quarantine Manager in this process under Wine, on a real store in a
// temporary program folder, with message boxes and the open dialog scripted.
#include "quarantine/quarantine_window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../database/test_files.h"
#include "app/program_windows.h"
#include "quarantine/quarantine_coding.h"
#include "scan/md5_text.h"
#include "ui/scripted_interaction.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Deterministic test bytes: the seed repeats and i * 7 is added, cut to one byte. Content("one",
// 30) starts 111, 117, 115, 132, that is 'o', 'n' + 7, 'e' + 14, 'o' + 21. Different seeds thus
// give contents that a comparison tells apart. The seed must not be empty when size is above zero,
// because its length is the divisor.
Bytes Content(const std::string& seed, std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed[i % seed.size()] + i * 7);
  return bytes;
}

// True for a folder as well as a file, since it asks only whether attributes can be read. A lookup
// that fails for another reason also counts as absent.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char above 127 could be.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(toupper(c)); });
  return text;
}

// Every file in the quarantine folder with its bytes, to see that nothing changed.
std::vector<std::pair<std::string, Bytes>> Snapshot(const std::string& folder) {
  std::vector<std::pair<std::string, Bytes>> files;
  // Iterating a folder that does not exist would throw, so it yields an empty list instead. An
  // empty snapshot therefore does not prove that the folder is there; a test that cares checks
  // that separately.
  if (!Exists(folder)) return files;
  for (const auto& item : fs::directory_iterator(folder))
    files.emplace_back(item.path().filename().string(), ReadBytes(item.path().string()));
  // Directory order is unspecified, so the pairs are sorted to make two snapshots comparable with
  // ==.
  std::sort(files.begin(), files.end());
  return files;
}

// Fixture with one temporary program folder and one folder of user files per test. The usual order
// is to plant and quarantine files first, then Create, then Show, because the window reads the
// index from disk only when it is shown or refreshed. Checks on the index go through separate
// store objects, so they see what was really written and not what the window's store holds in
// memory.
class QuarantineWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both folder names end in a backslash, since the helpers append relative names to them
    // directly.
    program_ = dir_.Folder() + "program\\";
    files_ = dir_.Folder() + "files\\";
    fs::create_directories(program_);
    fs::create_directories(files_);
    texts_.AssignDefaults();
  }
  // The window goes before the store, texts and scripted interaction that it was built on.
  void TearDown() override { form_.reset(); }

  // The window on the program's store, created hidden as at start-up.
  TForm9& Create(const std::string& password = kDefaultQuarantinePassword) {
    // The store must exist before the form that works on it, and must outlive it. A password other
    // than the default lets a test open copies that Quarantined coded with the default one.
    store_ = std::make_unique<QuarantineStore>(program_, password);
    form_ = std::make_unique<TForm9>(ui_, texts_, *store_);
    form_->Create(TForm9::Options());
    return *form_;
  }

  // Puts a file into the quarantine as an earlier run of the program did, with
  // its MD5 as a scan gives it. Returns its original path.
  std::string Quarantined(const std::string& relative, const Bytes& bytes, const std::string& task = "Trojan.Test") {
    const std::string path = Plant(relative, bytes);
    // A store of its own, separate from store_, so the window learns of the entry only by reading
    // the index file. The order of these calls is the order of the entries and so of the rows.
    QuarantineStore earlier(program_, kDefaultQuarantinePassword);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The original file
    // stays on disk afterwards; tests of restoring delete it themselves so that its return can be
    // seen.
    EXPECT_EQ(earlier.AddToQuarantine(path, task, Md5TextOf(bytes.data(), bytes.size())), AddResult::Added);
    return path;
  }
  std::string Plant(const std::string& relative, const Bytes& bytes) const {
    const std::string path = files_ + relative;
    // Creates missing parent folders, so a relative name may hold several levels. A name without a
    // folder, such as "b", lands directly in files_.
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, bytes);
    return path;
  }
  std::string StoredPathOf(const std::string& originalPath) const {
    // Looks the coded copy up in the index on disk, with an exact, case-sensitive match on the
    // original path. The result is empty when no entry matches, so call it before an action that
    // drops the entry.
    QuarantineStore reader(program_, kDefaultQuarantinePassword);
    reader.LoadQuarantineIndex(IndexFile());
    for (const auto& entry : reader.Entries())
      if (entry.OriginalPath == originalPath) return entry.StoredPath;
    return {};
  }
  // The index as a fresh run of the program reads it.
  std::vector<std::string> IndexedPaths() const {
    QuarantineStore reader(program_, kDefaultQuarantinePassword);
    std::vector<std::string> paths;
    // An index that cannot be loaded and one without entries both give an empty list. Tests that
    // must tell them apart look at the file itself.
    if (!reader.LoadQuarantineIndex(IndexFile())) return paths;
    for (const auto& entry : reader.Entries()) paths.push_back(entry.OriginalPath);
    return paths;
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    // Reads the rows through form_, so Create must have run. A caption is the original path until
    // an action replaces it with its result text.
    for (int row = 0; row < form_->List1.RowCount(); ++row) captions.push_back(form_->List1.RowCaption(row));
    return captions;
  }
  // No trailing backslash here, so callers add one before a file name. The index lies beside this
  // folder and not in it, which keeps it out of Snapshot.
  std::string QuarantineFolder() const { return program_ + "Quarantine"; }
  std::string IndexFile() const { return program_ + "Quarantine.info"; }

  testing::TempFolder dir_;
  std::string program_;
  std::string files_;
  MessageTexts texts_;
  ui::ScriptedInteraction ui_;
  std::unique_ptr<QuarantineStore> store_;
  std::unique_ptr<TForm9> form_;
};

// ---- the window and its list ---------------------------------------------------------

TEST_F(QuarantineWindow, ShowListsEveryEntryTickedInIndexOrderAndCloseHidesIt) {
  const std::string a = Quarantined("a\\first.exe", Content("first", 40), "Worm.One");
  const std::string b = Quarantined("b\\second.dll", Content("second", 13), "Trojan.Two");
  TForm9& form = Create();

  EXPECT_EQ(form.Caption(), "Quarantine Manager");
  // The frame has a minimize box but can be neither maximized nor resized.
  const LONG style = GetWindowLongA(form.hwnd(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  std::vector<std::string> parts;
  // One string per component, name and caption joined, so the single comparison checks the set,
  // the order and the captions together.
  for (const ui::Component* c : form.components()) parts.push_back(c->name() + "=" + c->Caption());
  EXPECT_EQ(parts, (std::vector<std::string>{"List1=", "xpButton1=Close", "xpButton2=Restore selected tasks",
                                             "xpButton3=Add Task", "xpButton4=Remove Task",
                                             "xpButton5=Clear Quarantine", "xpButton6=Refresh", "Bar1="}));
  EXPECT_EQ(form.Open1.title, "Add task into Quaranteen");
  EXPECT_EQ(form.List1.RowCount(), 0) << "nothing is read before the window is shown";

  form.Show();
  ASSERT_TRUE(form.Visible());
  ASSERT_EQ(form.List1.RowCount(), 2);
  EXPECT_EQ(Captions(), (std::vector<std::string>{a, b}));
  EXPECT_EQ(form.List1.SubItem(0, 0), "Worm.One");
  EXPECT_EQ(form.List1.SubItem(1, 0), "Trojan.Two");
  EXPECT_EQ(form.List1.SubItem(0, 1), store_->Entries()[0].AddedText);
  // The time text is compared with the store's own entry above, as its value depends on the clock;
  // here only its ", " separator is fixed.
  EXPECT_NE(form.List1.SubItem(0, 1).find(", "), std::string::npos);
  EXPECT_TRUE(form.List1.Checked(0));
  EXPECT_TRUE(form.List1.Checked(1));
  EXPECT_TRUE(ui_.messages.empty());

  // Each show and Refresh read the file again: a row unticked before comes back ticked.
  form.List1.SetChecked(1, false);
  form.xpButton6.Click();
  EXPECT_TRUE(form.List1.Checked(1));
  // Written to disk by another store while the window is open. The row count stays 2 after
  // closing, and the third row appears only when the next show reads the index again.
  const std::string c = Quarantined("c\\third.sys", Content("third", 8));
  form.xpButton1.Click();
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.List1.RowCount(), 2) << "a hidden window is not updated";
  form.Show();
  EXPECT_EQ(Captions(), (std::vector<std::string>{a, b, c}));
}

TEST_F(QuarantineWindow, WithoutTheIndexFileTheListIsEmptyAndTheEntriesInMemoryStay) {
  TForm9& form = Create();
  const std::string path = Plant("x\\kept.exe", Content("kept", 20));
  // Added through the window's own store, so the entry is in memory as well as on disk. The index
  // file is then deleted to leave only the copy in memory.
  ASSERT_EQ(store_->AddToQuarantine(path, "Trojan.Kept", ""), AddResult::Added);
  ASSERT_TRUE(DeleteFileA(IndexFile().c_str()));

  form.Show();
  EXPECT_EQ(form.List1.RowCount(), 0);
  EXPECT_EQ(store_->Entries().size(), 1u) << "the index in memory is left as it was";
  // Showing the window only reads: it must not write the index back from the entries in memory.
  EXPECT_FALSE(Exists(IndexFile()));
}

// The program's own window: the main window's "Quarantine" button shows it on
// the program-wide store and returns at once, the main window still usable.
TEST_F(QuarantineWindow, TheMainWindowsButtonShowsTheProgramsQuarantine) {
  const std::string path = Quarantined("m\\shown.exe", Content("shown", 20));
  SharedObjects shared;
  shared.texts.AssignDefaults();
  shared.programFolder = program_;
  // The window under test here belongs to ProgramWindows and works on this shared store. The
  // fixture's store_ and form_ stay null, so Captions() cannot be used and the rows are read
  // directly.
  shared.quarantine = QuarantineStore(program_, kDefaultQuarantinePassword);
  ProgramWindows windows(ui_, shared, [] { return std::string("Microsoft Windows 7"); });
  windows.CreateAll();
  ASSERT_FALSE(windows.form9.Visible());

  // SendMessage returns only after the click has been handled. A modal window would hold the test
  // here, or leave the main window disabled for the check below.
  SendMessageA(windows.form1.xpButton6.hwnd(), BM_CLICK, 0, 0);
  EXPECT_TRUE(windows.form9.Visible());
  EXPECT_TRUE(windows.form1.Enabled());
  ASSERT_EQ(windows.form9.List1.RowCount(), 1);
  EXPECT_EQ(windows.form9.List1.RowCaption(0), path);
  windows.form9.xpButton1.Click();
  EXPECT_FALSE(windows.form9.Visible());
}

// ---- questions --------------------------------------------------------------------------

TEST_F(QuarantineWindow, AnsweringNoToAnyQuestionChangesNothing) {
  const std::string a = Quarantined("a\\one.exe", Content("one", 30));
  const std::string b = Quarantined("b\\two.exe", Content("two", 30));
  // With one original gone, a restore that ran in spite of the answer would bring it back and fail
  // the last check of the loop.
  fs::remove(a);
  TForm9& form = Create();
  form.Show();
  // Copies and index are both recorded before the first question, and all three cases compare with
  // this same state, so a change made by an earlier case would show up in the later ones too.
  const auto before = Snapshot(QuarantineFolder());
  const Bytes index = ReadBytes(IndexFile());

  const struct {
    const char* button;
    // A reference, so the table drives the form's real buttons.
    ui::Button& control;
    const char* question;
    bool onTop;
  } cases[] = {
      {"restore", form.xpButton2, "Do you want to restore selected tasks?", true},
      {"remove", form.xpButton4, "Do you want to delete selected tasks?", false},
      {"clear", form.xpButton5, "Do you want to clear quarantine?", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    ui_.messages.clear();
    ui_.answers = {IDNO};
    c.control.Click();
    // Exactly one message means that the question was asked and that no summary followed the No.
    ASSERT_EQ(ui_.messages.size(), 1u);
    const ui::ShownMessage& asked = ui_.messages[0];
    EXPECT_EQ(asked.text, c.question);
    EXPECT_EQ(asked.caption, "Question");
    EXPECT_EQ(asked.owner, nullptr);
    EXPECT_EQ(asked.buttons(), static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(asked.icon(), static_cast<UINT>(MB_ICONQUESTION));
    // Only the restore question is shown on top of other windows.
    EXPECT_EQ(asked.onTop(), c.onTop);

    EXPECT_EQ(Captions(), (std::vector<std::string>{a, b}));
    EXPECT_TRUE(form.List1.Checked(0) && form.List1.Checked(1));
    EXPECT_EQ(form.Bar1.PanelText(0), "");
    EXPECT_EQ(Snapshot(QuarantineFolder()), before);
    EXPECT_EQ(ReadBytes(IndexFile()), index);
    EXPECT_FALSE(Exists(a));
  }
}

// ---- restore ----------------------------------------------------------------------------

TEST_F(QuarantineWindow, RestorePutsEveryByteBackIntoFoldersThatNoLongerExist) {
  // Sizes 5000, 13 and 0 cover a longer file, a short one whose length is odd, and an empty one,
  // which must come back as a file too.
  const Bytes first = Content("alpha", 5000);
  const Bytes second = Content("beta", 13);
  const Bytes empty;
  const std::string a = Quarantined("gone\\deeper\\alpha.exe", first);
  const std::string b = Quarantined("here\\beta.dll", second);
  const std::string e = Quarantined("here\\empty.txt", empty);
  // Removes two folder levels, so the restore has to create both "gone" and "deeper" again. The
  // folder "here" stays and loses only its files.
  fs::remove_all(files_ + "gone");
  fs::remove(b);
  fs::remove(e);
  TForm9& form = Create();
  form.Show();

  // While the summary is shown the rows carry their results already.
  std::vector<std::string> captionsAtSummary;
  // The hook runs while a message box is up. It skips the question and records the captions at the
  // summary, which shows that the rows are updated before the user is told.
  ui_.whileShown = [&](const ui::ShownMessage& m) {
    if (m.caption == "Information") captionsAtSummary = Captions();
  };
  ui_.answers = {IDYES};
  form.xpButton2.Click();

  EXPECT_EQ(ReadBytes(a), first);
  EXPECT_EQ(ReadBytes(b), second);
  // Checked before the bytes, so that an empty result cannot come from a missing file.
  ASSERT_TRUE(Exists(e));
  EXPECT_TRUE(ReadBytes(e).empty());
  const std::vector<std::string> restored(3, "File restored...");
  EXPECT_EQ(captionsAtSummary, restored);
  EXPECT_EQ(Captions(), restored) << "the list is not rebuilt";
  // With no failure, the status bar keeps the progress text of the last row handled.
  EXPECT_EQ(form.Bar1.PanelText(0), "Restoring " + e);
  ASSERT_EQ(ui_.messages.size(), 2u);
  const ui::ShownMessage& summary = ui_.messages[1];
  EXPECT_EQ(summary.text, "Selected tasks have been restored!");
  EXPECT_EQ(summary.caption, "Information");
  EXPECT_EQ(summary.owner, nullptr);
  EXPECT_EQ(summary.icon(), static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_TRUE(summary.onTop());

  // A restored entry leaves the index and its coded copy is deleted, so the same task cannot be
  // restored twice. The rows still show the results until Refresh.
  EXPECT_TRUE(IndexedPaths().empty());
  EXPECT_TRUE(Snapshot(QuarantineFolder()).empty());
  form.xpButton6.Click();
  EXPECT_EQ(form.List1.RowCount(), 0);
}

TEST_F(QuarantineWindow, ARestoreThatFailsForTheFirstRowStillRestoresTheNextTickedRow) {
  const Bytes secondBytes = Content("second", 700);
  const std::string first = Quarantined("one\\first.exe", Content("first", 100));
  const std::string second = Quarantined("two\\second.exe", secondBytes);
  const std::string third = Quarantined("three\\third.exe", Content("third", 100));
  for (const auto& path : {first, second, third}) fs::remove(path);
  // Only the coded copy is deleted. The index still names it, so the row is listed and fails when
  // its restore is tried.
  ASSERT_TRUE(DeleteFileA(StoredPathOf(first).c_str()));
  TForm9& form = Create();
  form.Show();
  // Three rows, three outcomes: the first fails, the second is restored, the third is unticked.
  form.List1.SetChecked(2, false);

  ui_.answers = {IDYES};
  form.xpButton2.Click();

  EXPECT_EQ(Captions(), (std::vector<std::string>{"Cannot restore file!", "File restored...", third}));
  EXPECT_FALSE(Exists(first));
  EXPECT_EQ(ReadBytes(second), secondBytes);
  EXPECT_FALSE(Exists(third)) << "an unticked row is left alone";
  EXPECT_NE(form.Bar1.PanelText(0).find(first), std::string::npos)
      << "the status bar says why the first row failed: " << form.Bar1.PanelText(0);
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "1 of the selected tasks could not be restored!");
  EXPECT_TRUE(ui_.messages[1].onTop());

  // Only the restored entry is dropped. The failed one stays listed although its copy is gone, and
  // the unticked one keeps its place after it.
  EXPECT_EQ(IndexedPaths(), (std::vector<std::string>{first, third}));
  form.xpButton6.Click();
  // Refresh rebuilds the rows from the index, so the result texts give way to the original paths.
  EXPECT_EQ(Captions(), (std::vector<std::string>{first, third}));
}

// Every failed row keeps its reason in the status bar, not only the last one.
TEST_F(QuarantineWindow, TheStatusBarGivesTheReasonOfEveryRowThatFailed) {
  const std::string missing = Quarantined("m\\missing.exe", Content("missing", 40));
  const std::string fine = Quarantined("f\\fine.exe", Content("fine", 40));
  const std::string blocked = Quarantined("b\\blocked.exe", Content("blocked", 40));
  ASSERT_TRUE(DeleteFileA(StoredPathOf(missing).c_str()));
  fs::remove(fine);
  fs::remove(blocked);
  // A file named "b" takes the place of the folder "b", so the folder can neither be used nor
  // created and the restore fails for a reason other than a missing copy. The row that succeeds
  // lies between the two failures, so a later success must not wipe the first reason.
  fs::remove_all(files_ + "b");
  Plant("b", Content("a file where the folder was", 10));
  TForm9& form = Create();
  form.Show();

  ui_.answers = {IDYES};
  form.xpButton2.Click();

  EXPECT_EQ(Captions(), (std::vector<std::string>{"Cannot restore file!", "File restored...", "Cannot restore file!"}));
  const std::string status = form.Bar1.PanelText(0);
  EXPECT_NE(status.find("Its coded copy is missing: " + missing), std::string::npos) << status;
  EXPECT_NE(status.find("Cannot write to the file's folder: " + blocked), std::string::npos) << status;
  // The status holds only failures here; the path of the row that was restored must not appear in
  // it.
  EXPECT_EQ(status.find(fine), std::string::npos) << status;
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "2 of the selected tasks could not be restored!");
}

TEST_F(QuarantineWindow, ACopyThatDecodesWrongUnderAnotherPasswordIsNotRestored) {
  const std::string path = Quarantined("p\\coded.exe", Content("coded", 64));
  fs::remove(path);
  // The entry was coded with the default password and carries the MD5 of the original bytes. The
  // index still loads under this other password, so the row is listed, but the decoded bytes do
  // not match the MD5.
  TForm9& form = Create("11111111");
  form.Show();

  ui_.answers = {IDYES};
  form.xpButton2.Click();

  EXPECT_EQ(Captions(), (std::vector<std::string>{"Cannot restore file!"}));
  EXPECT_FALSE(Exists(path));
  // Folder "p" still exists, as only the file in it was removed, so leftovers of the attempt would
  // be seen here.
  EXPECT_TRUE(Snapshot(files_ + "p").empty()) << "no decoded or temporary file is left";
  EXPECT_NE(form.Bar1.PanelText(0).find("MD5"), std::string::npos) << form.Bar1.PanelText(0);
  // A refused restore keeps its entry, so the file can still be restored with the right password.
  EXPECT_EQ(IndexedPaths(), (std::vector<std::string>{path}));
}

TEST_F(QuarantineWindow, NoTickedRowShowsOnlyTheSummary) {
  const std::string path = Quarantined("n\\none.exe", Content("none", 10));
  TForm9& form = Create();
  form.Show();
  form.List1.SetChecked(0, false);
  ui_.answers = {IDYES};
  form.xpButton2.Click();
  // The question is asked even with nothing ticked, and the summary is the one for success because
  // no row failed.
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "Selected tasks have been restored!");
  EXPECT_EQ(Captions(), (std::vector<std::string>{path}));
  EXPECT_EQ(IndexedPaths(), (std::vector<std::string>{path}));
}

// The store lets messages through between the blocks of its copies: a Refresh
// click or a new show then must not pull the rows from under the running restore.
TEST_F(QuarantineWindow, RowsStayPutWhileARestoreLetsMessagesThrough) {
  // 3 * 4096 + 1 is 12289 bytes, large enough that the copy runs through the callback below.
  const Bytes big = Content("big", 3 * 4096 + 1);
  const Bytes small = Content("small", 50);
  const std::string a = Quarantined("r\\big.bin", big);
  const std::string b = Quarantined("r\\small.bin", small);
  fs::remove(a);
  fs::remove(b);
  TForm9& form = Create();
  form.Show();
  int blocks = 0;
  bool buttonsOff = true;
  // Stands in for the messages that arrive in the middle of a copy. It tries both ways to a
  // rebuild: a click on Refresh, and RefreshList called directly, which a disabled button cannot
  // stop. The form itself must therefore refuse to rebuild while an action runs.
  store_->SetBetweenBlocks([&] {
    ++blocks;
    for (ui::Button* button : {&form.xpButton2, &form.xpButton3, &form.xpButton4, &form.xpButton5, &form.xpButton6})
      buttonsOff = buttonsOff && !button->Enabled();
    SendMessageA(form.xpButton6.hwnd(), BM_CLICK, 0, 0);
    form.RefreshList();
  });

  ui_.answers = {IDYES};
  form.xpButton2.Click();

  // Without this check the test would pass even if the callback had not run at all.
  EXPECT_GT(blocks, 0);
  EXPECT_TRUE(buttonsOff);
  // Result texts in both rows prove that no rebuild took place, since a rebuilt list would show
  // paths or have lost rows.
  EXPECT_EQ(Captions(), (std::vector<std::string>(2, "File restored...")));
  EXPECT_EQ(ReadBytes(a), big);
  EXPECT_EQ(ReadBytes(b), small);
  EXPECT_TRUE(form.xpButton6.Enabled()) << "the buttons come back after the action";
}

// ---- remove -----------------------------------------------------------------------------

TEST_F(QuarantineWindow, RemovedTasksStayRemovedAfterRefresh) {
  const std::string a = Quarantined("a\\one.exe", Content("one", 30));
  const std::string b = Quarantined("b\\two.exe", Content("two", 30));
  const std::string c = Quarantined("c\\three.exe", Content("three", 30));
  // Taken now, because the index no longer names the removed copies afterwards.
  const std::string storedA = StoredPathOf(a), storedB = StoredPathOf(b), storedC = StoredPathOf(c);
  TForm9& form = Create();
  form.Show();
  // The gap in the middle tests the match between rows and entries. Once the first entry is gone,
  // the third moves from position 2 to 1 in the index while its row stays at 2; going by row
  // number alone would then miss it.
  form.List1.SetChecked(1, false);

  ui_.answers = {IDYES};
  form.xpButton4.Click();

  EXPECT_EQ(Captions(), (std::vector<std::string>{"Task removed!", b, "Task removed!"}));
  EXPECT_EQ(form.Bar1.PanelText(0), "Deleting " + c);
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "Selected tasks have been removed!");
  EXPECT_EQ(ui_.messages[1].caption, "Information");
  EXPECT_EQ(ui_.messages[1].icon(), static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_TRUE(ui_.messages[1].onTop());
  EXPECT_FALSE(Exists(storedA));
  EXPECT_TRUE(Exists(storedB));
  EXPECT_FALSE(Exists(storedC));
  for (const auto& path : {a, b, c}) EXPECT_TRUE(Exists(path)) << "removing never touches the original " << path;

  // Before this the removed rows are still shown with their results; only a rebuild from the index
  // takes them out.
  form.xpButton6.Click();
  EXPECT_EQ(Captions(), (std::vector<std::string>{b}));
  EXPECT_EQ(IndexedPaths(), (std::vector<std::string>{b}));
}

// The list was shown while another program held the index: its load failed, so
// the window knows no entry, and Remove must not write that empty index.
TEST_F(QuarantineWindow, RemoveAfterAnIndexThatCouldNotBeReadKeepsTheIndex) {
  const std::string a = Quarantined("a\\one.exe", Content("one", 30));
  const std::string b = Quarantined("b\\two.exe", Content("two", 30));
  const Bytes index = ReadBytes(IndexFile());
  TForm9& form = Create();
  // Share mode 0 makes other attempts to open the file fail while this handle is open.
  HANDLE holder = CreateFileA(IndexFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  form.Show();
  // Released before the click, so that a write of the index by Remove would succeed and be caught
  // by the byte comparison below.
  CloseHandle(holder);
  EXPECT_EQ(form.List1.RowCount(), 0);

  ui_.answers = {IDYES};
  form.xpButton4.Click();

  EXPECT_EQ(ReadBytes(IndexFile()), index);
  EXPECT_EQ(IndexedPaths(), (std::vector<std::string>{a, b}));
  // The coded copies must survive as well, since the index still points to them.
  EXPECT_EQ(Snapshot(QuarantineFolder()).size(), 2u);
}

TEST_F(QuarantineWindow, ATaskWhoseCopyIsGoneIsStillRemoved) {
  const std::string a = Quarantined("a\\lost.exe", Content("lost", 30));
  // The state after a copy was deleted by hand. A missing copy must not keep its entry in the
  // index for good.
  ASSERT_TRUE(DeleteFileA(StoredPathOf(a).c_str()));
  TForm9& form = Create();
  form.Show();
  ui_.answers = {IDYES};
  form.xpButton4.Click();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Task removed!"}));
  EXPECT_TRUE(IndexedPaths().empty());
}

// ---- add --------------------------------------------------------------------------------

TEST_F(QuarantineWindow, AddTaskQuarantinesTheChosenFileUnlessItIsAlreadyThere) {
  const std::string indexed = Quarantined("i\\indexed.exe", Content("indexed", 30));
  const std::string fresh = Plant("f\\fresh.exe", Content("fresh", 77));
  const std::string plain = ApplicationTitle;
  // The cases share one form and one index, so the order matters: the first four leave the index
  // as it was, and the only one that adds an entry comes last.
  const struct {
    const char* what;
    std::optional<std::string> chosen;
    std::vector<std::string> shown;   // texts of the notices, in order
    std::vector<std::string> indexAfter;
  } cases[] = {
      {"cancelled", std::nullopt, {}, {indexed}},
      {"a file that does not exist", files_ + "f\\missing.exe", {}, {indexed}},
      {"a folder", files_ + "f", {}, {indexed}},
      {"an indexed file in other letter case", Upper(indexed), {"File already exists in Quarantine!"}, {indexed}},
      {"a new file", fresh, {"File added to Quarantine, you can safely delete it!"}, {indexed, fresh}},
  };
  TForm9& form = Create();
  form.Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui_.messages.clear();
    ui_.dialogs.clear();
    // One scripted result per click; an empty optional stands for a cancelled dialog.
    ui_.dialogPaths = {c.chosen};
    form.xpButton3.Click();

    ASSERT_EQ(ui_.dialogs.size(), 1u);
    EXPECT_EQ(ui_.dialogs[0].kind, "open");
    EXPECT_EQ(ui_.dialogs[0].title, "Add task into Quaranteen");
    std::vector<std::string> shown;
    for (const auto& m : ui_.messages) {
      shown.push_back(m.text);
      EXPECT_EQ(m.caption, plain) << "a plain notice";
      EXPECT_EQ(m.style, static_cast<UINT>(MB_OK));
    }
    // The empty lists matter as much as the texts: cancelling, a missing file and a folder are
    // passed over without a notice.
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(IndexedPaths(), c.indexAfter);
  }
  // The list was rebuilt after the add; the new row is ticked and unnamed.
  EXPECT_EQ(Captions(), (std::vector<std::string>{indexed, fresh}));
  // A file chosen by hand comes without a scan result, so it has neither a task name nor an MD5.
  EXPECT_EQ(form.List1.SubItem(1, 0), "Unknown");
  EXPECT_TRUE(form.List1.Checked(1));
  EXPECT_EQ(store_->Entries().back().Md5, "");
  EXPECT_TRUE(Exists(fresh)) << "the chosen file is left in place";
  // One copy per entry; the refused cases left none behind.
  EXPECT_EQ(Snapshot(QuarantineFolder()).size(), 2u);
}

TEST_F(QuarantineWindow, AddTaskThatCannotCopyTheFileSaysSo) {
  // A file opened by another program without read sharing cannot be copied.
  const std::string locked = Plant("l\\locked.exe", Content("locked", 40));
  HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  TForm9& form = Create();
  form.Show();
  ui_.dialogPaths = {locked};
  form.xpButton3.Click();
  CloseHandle(holder);

  // Adding asks no question first, so the failure notice is the only message.
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Cannot add file to Quarantine!");
  EXPECT_NE(form.Bar1.PanelText(0).find(locked), std::string::npos) << form.Bar1.PanelText(0);
  EXPECT_EQ(form.List1.RowCount(), 0);
  // A failed copy must leave no partial file in the quarantine folder.
  EXPECT_TRUE(Snapshot(QuarantineFolder()).empty());
}

// ---- clear ------------------------------------------------------------------------------

TEST_F(QuarantineWindow, ClearLeavesTheFolderWithoutCopiesAndDeletesTheIndex) {
  const std::string a = Quarantined("a\\one.exe", Content("one", 30));
  const std::string b = Quarantined("b\\two.exe", Content("two", 30));
  // A coded copy that no entry names any more, as an older version left them.
  WriteBytes(QuarantineFolder() + "\\orphan.exe", Content("orphan", 30));
  TForm9& form = Create();
  form.Show();
  ui_.answers = {IDYES};
  form.xpButton5.Click();

  EXPECT_EQ(form.List1.RowCount(), 0);
  // Needed beside the snapshot, which is empty for a missing folder too.
  EXPECT_TRUE(fs::is_directory(QuarantineFolder()));
  EXPECT_TRUE(Snapshot(QuarantineFolder()).empty());
  EXPECT_FALSE(Exists(IndexFile()));
  EXPECT_TRUE(Exists(a) && Exists(b)) << "clearing never touches the originals";
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "Quarantine cleared!");
  EXPECT_EQ(ui_.messages[1].caption, std::string(ApplicationTitle));
  EXPECT_EQ(ui_.messages[1].style, static_cast<UINT>(MB_OK));
  // Refreshing without an index file must leave the list empty and bring back none of the cleared
  // entries.
  form.xpButton6.Click();
  EXPECT_EQ(form.List1.RowCount(), 0);
}

TEST_F(QuarantineWindow, AClearThatLeavesACopyBehindIsNotReportedAsDone) {
  const std::string a = Quarantined("a\\held.exe", Content("held", 30));
  const std::string stored = StoredPathOf(a);
  // Sharing allows reading but not deletion, so the copy cannot be deleted while the handle is
  // open. The index itself is not locked.
  HANDLE holder = CreateFileA(stored.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  TForm9& form = Create();
  form.Show();
  ui_.answers = {IDYES};
  form.xpButton5.Click();
  CloseHandle(holder);

  ASSERT_EQ(ui_.messages.size(), 2u);
  // The message names the copy that stayed, by its stored path and not by the original one.
  EXPECT_EQ(ui_.messages[1].text, "Some quarantine files could not be deleted: " + stored);
  EXPECT_EQ(ui_.messages[1].caption, "Error");
  EXPECT_EQ(ui_.messages[1].icon(), static_cast<UINT>(MB_ICONERROR));
  EXPECT_TRUE(Exists(stored));
  // The entry must still be in the index on disk, otherwise the copy would remain with nothing to
  // name it.
  form.xpButton6.Click();
  EXPECT_EQ(Captions(), (std::vector<std::string>{a})) << "the copy that stayed stays listed";
}

TEST_F(QuarantineWindow, AClearOfAnIndexThatCannotBeReadChangesNothing) {
  Quarantined("a\\kept.exe", Content("kept", 30));
  const auto before = Snapshot(QuarantineFolder());
  TForm9& form = Create();
  form.Show();
  // Locked only after Show, so the list is already filled. Clear must read the index again and
  // stop when that fails, and not rely on what was loaded before.
  HANDLE holder = CreateFileA(IndexFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ui_.answers = {IDYES};
  form.xpButton5.Click();
  CloseHandle(holder);

  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "The quarantine index cannot be read!");
  EXPECT_EQ(ui_.messages[1].caption, "Error");
  // Nothing may be deleted before the index has been read: both the coded copies and the index are
  // still there.
  EXPECT_EQ(Snapshot(QuarantineFolder()), before);
  EXPECT_TRUE(Exists(IndexFile()));
}

}  // namespace
}  // namespace norvane
