/*
 * Drives a StartupPage against the real registry, below a test key of the current user, with a
 * baseline file in a scratch folder. The baseline names the keys to look in; Refresh reads their
 * values through the provider into the list view, and DeleteValues asks, deletes the ticked values
 * and refreshes. Message boxes go to a scripted interaction, so an answer has to be queued before
 * the call that asks. The tests then compare the rows, the provider's baseline list, the registry,
 * the messages and the log lines.
 */
#include "systools/startup_page.h"

#include "machine_state.h"
#include "startup_baseline_printing.h"
#include "systools/live_system_tool_machine.h"
#include "ui/scripted_interaction.h"

namespace norvane {
namespace {

using namespace testing;

const std::string kTestKey = "Software\\NorvaneTest\\StartupPage";
const std::string kKeyA = kTestKey + "\\A";
const std::string kKeyB = kTestKey + "\\B";

// The main window's startup list on a form of its own.
class StartupForm : public ui::Form {
 public:
  using ui::Form::Form;
  ui::ListView List3;

 protected:
  // The columns have to exist before rows are filled: the caption goes in the first column and
  // SubItem(row, 0) is the second, which is how Rows() reads them back.
  void CreateControls() override {
    ui::ListViewOptions options;
    options.checkBoxes = true;
    List3.Create(*this, "List3", {0, 0, 500, 200}, options);
    List3.AddColumn("Program Key", 150);
    List3.AddColumn("Program Value", 300);
  }
};

// One line of the list as the user sees it. It carries no key path, so equal names and data under
// two keys compare equal, and tests that care about the key look at baseline_ or the registry.
struct Row {
  std::string caption, value;
  bool operator==(const Row& other) const { return caption == other.caption && value == other.value; }
};
// GoogleTest finds this by argument lookup and prints readable rows when a comparison fails,
// instead of raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.caption << " = " << row.value; }

// This machine, whose baseline values can be given instead of read.
class BaselineMachine : public LiveSystemToolMachine {
 public:
  // A set optional wins even if its vector is empty; only an unset one falls through to the real
  // reading of the baseline file.
  std::optional<std::vector<StartupF>> ListStartupBaseline(const std::string& baselineFile) override {
    return listed ? listed : LiveSystemToolMachine::ListStartupBaseline(baselineFile);
  }
  std::optional<std::vector<StartupF>> listed;
};

// A baseline of two test keys under HKEY_CURRENT_USER, in the page's folder.
class StartupPageTest : public ::testing::Test {
 protected:
  // The test key is deleted here as well as in TearDown, so values left by a run that was cut
  // short cannot show up as extra rows.
  void SetUp() override {
    texts_.AssignDefaults();
    ui::FormOptions o;
    o.className = "TStartupForm";
    form_.Create(o);
    DeleteRegTree(HKEY_CURRENT_USER, kTestKey);
    // The first line is the number of records, here 2. Each record then takes three lines: the
    // root code (1 is HKEY_CURRENT_USER), the key path and a description. The keys themselves are
    // not created; a test that wants rows writes values into them.
    WriteBaseline("2\r\n1\r\n" + kKeyA + "\r\ntest A\r\n1\r\n" + kKeyB + "\r\ntest B\r\n");
  }
  void TearDown() override { DeleteRegTree(HKEY_CURRENT_USER, kTestKey); }

  void WriteBaseline(const std::string& text) { WriteFileText(folder_.Path() + "\\RegBase.rgk", text); }
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (int row = 0; row < form_.List3.RowCount(); ++row)
      rows.push_back({form_.List3.RowCaption(row), form_.List3.SubItem(row, 0)});
    return rows;
  }
  bool Exists(const std::string& key, const std::string& name) {
    return ReadRegValue(HKEY_CURRENT_USER, key, name).has_value();
  }

  // Declaration order matters from here on, since members are built top down and destroyed bottom
  // up. The path needs the folder, the form needs ui_, the provider needs the machine, and page_
  // takes references to nearly all of them, so it comes after them and goes before them.
  ScratchFolder folder_{"startup_page"};
  std::string programFolder_ = folder_.Path() + "\\";
  MessageTexts texts_;
  ui::ScriptedInteraction ui_;
  StartupForm form_{ui_};
  BaselineMachine machine_;
  SystemToolListProvider provider_{machine_};
  // A reference into the provider's own lists, not a snapshot, so it shows the new content after
  // every Refresh without being fetched again.
  const std::vector<StartupF>& baseline_ = provider_.Lists().startupBaseline;
  StartupPage page_{form_, form_.List3, provider_, texts_, programFolder_};
  std::vector<std::string> log_;
};

TEST_F(StartupPageTest, RefreshListsTheStringValuesAndWritesTheLogSection) {
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "one", "\"c:\\one.exe\" /min");
  // A REG_DWORD, which must not become a row. The explicit length of 4 is needed because the data
  // contains zero bytes that would otherwise end the string after the first byte.
  WriteRegValue(HKEY_CURRENT_USER, kKeyA, "number", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
  WriteRegString(HKEY_CURRENT_USER, kKeyB, "two", "two.exe", REG_EXPAND_SZ);
  page_.writeLog = [&](const std::string& line) { log_.push_back(line); };
  page_.Refresh();

  EXPECT_EQ(Rows(), (std::vector<Row>{{"one", "\"c:\\one.exe\" /min"}, {"two", "two.exe"}}));
  EXPECT_EQ(baseline_, (std::vector<StartupF>{{1, kKeyA, "one", "\"c:\\one.exe\" /min"}, {1, kKeyB, "two", "two.exe"}}));
  // One heading, then two lines for each value: its full path with the root name, and its data in
  // brackets. Two values therefore give 1 + 2 * 2 = 5 lines, the count checked again after the
  // second Refresh.
  EXPECT_EQ(log_, (std::vector<std::string>{"Startup files:", "HKEY_CURRENT_USER\\" + kKeyA + "\\one",
                                            "[\"c:\\one.exe\" /min]", "HKEY_CURRENT_USER\\" + kKeyB + "\\two",
                                            "[two.exe]"}));
  EXPECT_FALSE(form_.List3.Checked(0));

  // Without a log in progress nothing is written, and the list is refilled, not added to.
  page_.writeLog = nullptr;
  page_.Refresh();
  EXPECT_EQ(form_.List3.RowCount(), 2);
  EXPECT_EQ(baseline_.size(), 2u);
  EXPECT_EQ(log_.size(), 5u);
}

// The log tells the cases apart where the list cannot: a readable count of 0 still writes the
// heading, while an unreadable count or a missing file writes nothing at all.
TEST_F(StartupPageTest, AnEmptyOrMissingBaselineEmptiesThePage) {
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "one", "c:\\one.exe");
  struct Case {
    const char* name;
    bool fileThere;
    std::string text;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"no records", true, "0\r\n1\r\n" + kKeyA + "\r\ntest A\r\n", {"Startup files:"}},
      {"count not a number", true, "one\r\n1\r\n" + kKeyA + "\r\ntest A\r\n", {}},
      {"no file", false, "", {}},
  };
  for (const Case& c : cases) {
    // Each case starts from a page with one row, so an empty list afterwards proves that Refresh
    // cleared the old content and did not just find nothing to add.
    WriteBaseline("1\r\n1\r\n" + kKeyA + "\r\ntest A\r\n");
    page_.Refresh();
    ASSERT_EQ(form_.List3.RowCount(), 1) << c.name;
    if (c.fileThere)
      WriteBaseline(c.text);
    else
      fs::remove(folder_.Path() + "\\RegBase.rgk");
    log_.clear();
    page_.writeLog = [&](const std::string& line) { log_.push_back(line); };
    page_.Refresh();
    page_.writeLog = nullptr;
    EXPECT_EQ(form_.List3.RowCount(), 0) << c.name;
    EXPECT_TRUE(baseline_.empty()) << c.name;
    EXPECT_EQ(log_, c.log) << c.name;
  }
}

TEST_F(StartupPageTest, DeleteValuesDeletesTheFirstListedValueOfATickedRow) {
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "same", "c:\\same.exe");
  WriteRegString(HKEY_CURRENT_USER, kKeyB, "same", "c:\\same.exe");
  WriteRegString(HKEY_CURRENT_USER, kKeyB, "third", "c:\\third.exe");
  page_.Refresh();
  ASSERT_EQ(Rows(), (std::vector<Row>{{"same", "c:\\same.exe"}, {"same", "c:\\same.exe"}, {"third", "c:\\third.exe"}}));
  form_.List3.SetChecked(1, true);   // the row of key B
  // Queued ahead of the call because DeleteValues asks its question and goes on within the same
  // call.
  ui_.answers.push_back(IDYES);
  page_.DeleteValues();

  EXPECT_FALSE(Exists(kKeyA, "same"));   // the first object with that name and data
  EXPECT_TRUE(Exists(kKeyB, "same"));
  EXPECT_TRUE(Exists(kKeyB, "third"));
  // Exactly two messages: the question before anything is deleted and the result afterwards. An
  // error for a single value would sit between them, as in the test of a key that cannot be
  // opened.
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].text, "Do you want to delete selected values?");
  EXPECT_EQ(ui_.messages[0].caption, "Question");
  EXPECT_EQ(ui_.messages[0].icon(), static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_EQ(ui_.messages[0].buttons(), static_cast<UINT>(MB_YESNO));
  EXPECT_TRUE(ui_.messages[0].onTop());
  EXPECT_EQ(ui_.messages[1].text, "Selected values successfully deleted!");
  EXPECT_EQ(ui_.messages[1].caption, "Information");
  EXPECT_EQ(ui_.messages[1].icon(), static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_TRUE(ui_.messages[1].onTop());
  // Refreshed afterwards.
  EXPECT_EQ(Rows(), (std::vector<Row>{{"same", "c:\\same.exe"}, {"third", "c:\\third.exe"}}));
  EXPECT_EQ(baseline_.front().keyPath, kKeyB);
}

// A ticked value that the registry ignore list names stays, with one log line;
// the other ticked value goes.
TEST_F(StartupPageTest, DeleteValuesLeavesAValueOnTheRegistryIgnoreList) {
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "kept", "c:\\kept.exe");
  WriteRegString(HKEY_CURRENT_USER, kKeyB, "gone", "c:\\gone.exe");
  TRegIgnoreList entry;
  entry.RootKeyCode = 1;   // HKEY_CURRENT_USER
  entry.KeyPath = kKeyA;
  entry.ValueName = "kept";
  // The page is given a pointer to this vector, so it has to stay alive until DeleteValues has
  // returned.
  const std::vector<TRegIgnoreList> ignored{entry};
  page_.ignoredValues = &ignored;
  // logLine is a different hook from writeLog. With writeLog left unset the refreshes add nothing
  // to log_, which is why the single line about the kept value can be compared as the whole log.
  page_.logLine = [this](const std::string& line) { log_.push_back(line); };
  page_.Refresh();
  ASSERT_EQ(Rows(), (std::vector<Row>{{"kept", "c:\\kept.exe"}, {"gone", "c:\\gone.exe"}}));
  form_.List3.SetChecked(0, true);
  form_.List3.SetChecked(1, true);
  ui_.answers.push_back(IDYES);
  page_.DeleteValues();

  EXPECT_TRUE(Exists(kKeyA, "kept"));
  EXPECT_FALSE(Exists(kKeyB, "gone"));
  EXPECT_EQ(log_, (std::vector<std::string>{"On the registry ignore list, left in place: HKEY_CURRENT_USER\\" + kKeyA +
                                            "\\kept"}));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"kept", "c:\\kept.exe"}}));
}

TEST_F(StartupPageTest, DeleteValuesOnARemovedKeyCreatesItAgainAndReportsNothing) {
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "gone", "c:\\gone.exe");
  page_.Refresh();
  // Removes the key behind the page's back, so the row that is ticked next names a value that no
  // longer exists.
  DeleteRegTree(HKEY_CURRENT_USER, kKeyA);
  form_.List3.SetChecked(0, true);
  ui_.answers.push_back(IDYES);
  page_.DeleteValues();
  // Opening the key for the deletion creates it when it is missing, and a value that is already
  // gone counts as deleted: the messages are just the question and the result. The final refresh
  // then finds the key empty.
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kKeyA));
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "Selected values successfully deleted!");
  EXPECT_TRUE(Rows().empty());
}

TEST_F(StartupPageTest, DeleteValuesReportsAKeyThatCannotBeOpened) {
  // A key name longer than the registry allows can be neither opened nor created.
  machine_.listed = std::vector<StartupF>{{1, kKeyA + "\\" + std::string(300, 'k'), "lost", "c:\\lost.exe"}};
  page_.Refresh();
  ASSERT_EQ(Rows(), (std::vector<Row>{{"lost", "c:\\lost.exe"}}));
  form_.List3.SetChecked(0, true);
  ui_.answers.push_back(IDYES);
  page_.DeleteValues();
  // The error does not end the run. Message 0 is the question, message 1 names the value whose key
  // could not be opened, and message 2 is the usual closing one.
  ASSERT_EQ(ui_.messages.size(), 3u);
  EXPECT_EQ(ui_.messages[1].text, "Key value lost does not exists!");
  EXPECT_EQ(ui_.messages[1].caption, "Error");
  EXPECT_EQ(ui_.messages[1].icon(), static_cast<UINT>(MB_ICONERROR));
  EXPECT_TRUE(ui_.messages[1].onTop());
  EXPECT_EQ(ui_.messages[2].text, "Selected values successfully deleted!");
}

TEST_F(StartupPageTest, NoDeletesNothing) {
  WriteRegString(HKEY_CURRENT_USER, kKeyA, "keep", "c:\\keep.exe");
  page_.Refresh();
  form_.List3.SetChecked(0, true);
  // No answer is queued here, and the scripted interaction then replies No. The page must stop
  // right after the question, leaving the value, the row and its tick as they were.
  page_.DeleteValues();   // answered No
  EXPECT_TRUE(Exists(kKeyA, "keep"));
  EXPECT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(form_.List3.Checked(0));   // not refreshed
}

}  // namespace
}  // namespace norvane
