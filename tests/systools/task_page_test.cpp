/*
 * Drives a TaskPage through a real form, with scripted answers to its message boxes and real
 * processes started for each test. A test starts its programs, calls Refresh to fill the list,
 * finds their rows by path, ticks some and calls EndTasks. It then checks the messages shown, the
 * processes and the program files on disk. Refresh has to come before the ticking, because the
 * rows to tick are looked up in the filled list.
 */
#include "systools/task_page.h"

#include <algorithm>

#include "machine_state.h"
#include "sleeper_processes.h"
#include "platform/unique_handle.h"
#include "base/path_text.h"
#include "ui/scripted_interaction.h"

namespace norvane {
namespace {

using namespace testing;

// The main window's task page controls on a form of their own.
class TaskForm : public ui::Form {
 public:
  using ui::Form::Form;
  ui::Label Label3;
  ui::ListView List2;
  ui::CheckBox cbx1;

 protected:
  void CreateControls() override {
    Label3.Create(*this, "Label3", "Active Task(s):", {0, 0, 300, 16});
    ui::ListViewOptions options;
    options.checkBoxes = true;
    List2.Create(*this, "List2", {0, 20, 400, 200}, options);
    List2.AddColumn("Task", 380);
    cbx1.Create(*this, "cbx1", "Delete process from your hard drive!", {0, 230, 300, 20});
  }
};

class TaskPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    texts_.AssignDefaults();
    ui::FormOptions o;
    o.className = "TTaskForm";
    form_.Create(o);
  }
  // Compares without case, as Windows paths do, and returns one row number for each process of
  // that program, or an empty vector when none is listed. The numbers hold until the list is
  // filled again.
  std::vector<int> RowsOf(const std::string& path) {
    std::vector<int> rows;
    for (int row = 0; row < form_.List2.RowCount(); ++row)
      if (EqualsIgnoringCase(form_.List2.RowCaption(row), path)) rows.push_back(row);
    return rows;
  }

  std::string StartCopy(const std::string& name) { return sleepers_.Start(name); }
  // The index counts the StartCopy calls of a test from 0.
  bool Running(std::size_t index) { return sleepers_.Running(index); }
  bool Ended(std::size_t index) { return sleepers_.Ended(index); }

  // The order of these members matters: form_ is built from ui_, and page_ from form_, its
  // controls and texts_. All of them are constructed before SetUp assigns the texts and creates
  // the form.
  MessageTexts texts_;
  ui::ScriptedInteraction ui_;
  TaskForm form_{ui_};
  TaskPage page_{form_, form_.Label3, form_.List2, form_.cbx1, texts_};
  SleeperProcesses sleepers_{"task_page"};
};

TEST_F(TaskPageTest, RefreshListsRunningProgramsAndCountsThem) {
  const std::string path = StartCopy("nvpage_a.exe");
  // A second process of the same program must get a row of its own.
  StartCopy("nvpage_a.exe");
  std::vector<std::string> reported;
  page_.onRefreshed = [&](const std::vector<std::string>& paths) { reported = paths; };
  page_.Refresh();
  EXPECT_EQ(RowsOf(path).size(), 2u);
  // The expected count comes from the list itself, since other processes on the machine may be
  // listed too.
  const int rows = form_.List2.RowCount();
  EXPECT_EQ(form_.Label3.Caption(), "Active processes (" + std::to_string(rows) + ").");
  EXPECT_EQ(reported.size(), static_cast<std::size_t>(rows));
  EXPECT_EQ(form_.List2.SubItemCount(0), 1);   // one empty sub-item per row
  EXPECT_FALSE(form_.List2.Checked(0));
}

TEST_F(TaskPageTest, EndTaskEndsTheTickedProgramsAfterAYes) {
  const std::string path = StartCopy("nvpage_b.exe");
  const std::string other = StartCopy("nvpage_c.exe");
  page_.Refresh();
  ASSERT_EQ(RowsOf(path).size(), 1u);
  form_.List2.SetChecked(RowsOf(path)[0], true);
  ui_.answers.push_back(IDYES);
  page_.EndTasks();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Do you want to terminate selected processes?");
  EXPECT_EQ(ui_.messages[0].caption, "Question");
  EXPECT_TRUE(ui_.messages[0].onTop());
  EXPECT_TRUE(Ended(0));
  EXPECT_TRUE(Running(1));
  EXPECT_TRUE(fs::exists(path));   // the delete box is clear
  EXPECT_TRUE(RowsOf(path).empty());   // refreshed
  EXPECT_EQ(RowsOf(other).size(), 1u);
}

TEST_F(TaskPageTest, WithTheDeleteBoxTheProgramFileGoes) {
  const std::string path = StartCopy("nvpage_d.exe");
  page_.Refresh();
  form_.List2.SetChecked(RowsOf(path)[0], true);
  form_.cbx1.SetChecked(true);
  ui_.answers.push_back(IDYES);
  page_.EndTasks();
  EXPECT_TRUE(Ended(0));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(ui_.messages.size(), 1u);   // only the question
}

TEST_F(TaskPageTest, AFileThatStaysIsReportedPerFile) {
  const std::string path = StartCopy("nvpage_e.exe");
  page_.Refresh();
  form_.List2.SetChecked(RowsOf(path)[0], true);
  form_.cbx1.SetChecked(true);
  // The handle shares reading but not deleting, so Windows refuses to delete the file while hold
  // is open.
  UniqueFileHandle hold(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ui_.answers.push_back(IDYES);
  page_.EndTasks();
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "Cannot delete process " + path);
  EXPECT_EQ(ui_.messages[1].caption, "Error");
  EXPECT_EQ(ui_.messages[1].icon(), static_cast<UINT>(MB_ICONERROR));
}

TEST_F(TaskPageTest, NoChangesNothingAndDoesNotRefresh) {
  const std::string path = StartCopy("nvpage_f.exe");
  page_.Refresh();
  const int rows = form_.List2.RowCount();
  form_.List2.SetChecked(RowsOf(path)[0], true);
  // Started after the refresh, so another refresh would list it and change the row count.
  StartCopy("nvpage_g.exe");
  page_.EndTasks();   // answered No
  EXPECT_TRUE(Running(0));
  EXPECT_EQ(form_.List2.RowCount(), rows);
}

}  // namespace
}  // namespace norvane
