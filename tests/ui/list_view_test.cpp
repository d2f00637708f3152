/*
 * Exercises the list view wrapper on a real window, through List1 of the test form, which is
 * created with check boxes and sorting by caption. Because a new row goes to its sorted place, row
 * numbers shift as rows are added. The tests therefore check that sub-items, data and check marks
 * stay with their row through sorting and deletion, that long texts are not cut, and which calls
 * raise the callbacks.
 */
#include <gtest/gtest.h>

#include "test_form.h"
#include "ui/image_list.h"

namespace norvane::ui::testing {
namespace {

// The member order matters: form is constructed from ui, and list refers into form. List1 can be
// used only after SetUp, because form.Create is what leads to its window being made.
class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override { form.Create(TestOptions()); }
  ScriptedInteraction ui;
  TestForm form{ui};
  ListView& list = form.List1;
};

// A comparison by character code would put "Explorer.exe" first, as 'E' is 69 and 'a' is 97;
// ignoring case it comes third.
TEST_F(ListViewTest, RowsAreSortedByCaptionIgnoringCase) {
  for (const char* name : {"winlogon.exe", "Explorer.exe", "csrss.exe", "alg.exe"}) list.AddRow(name);
  std::vector<std::string> captions;
  for (int row = 0; row < list.RowCount(); ++row) captions.push_back(list.RowCaption(row));
  EXPECT_EQ(captions, (std::vector<std::string>{"alg.exe", "csrss.exe", "Explorer.exe", "winlogon.exe"}));
}

TEST_F(ListViewTest, SubItemsDataAndChecksFollowTheirRowThroughSorting) {
  // The returned index holds only until another row sorts in front: b starts as row 0 and becomes
  // row 1 once "a" is added, so the checks below use 1 and not the variable.
  const int b = list.AddRow("b");
  list.AddSubItem(b, "C:\\b.exe");
  list.SetData(b, 7);
  list.SetChecked(b, true);
  const int a = list.AddRow("a");   // sorts in front of "b"
  EXPECT_EQ(a, 0);
  EXPECT_EQ(list.RowCaption(1), "b");
  EXPECT_EQ(list.SubItem(1, 0), "C:\\b.exe");
  EXPECT_EQ(list.SubItemCount(1), 1);
  EXPECT_EQ(list.SubItemCount(0), 0) << "a row without sub-items says so";
  EXPECT_EQ(list.Data(1), 7);
  EXPECT_EQ(list.Data(0), 0);
  EXPECT_TRUE(list.Checked(1));
  EXPECT_FALSE(list.Checked(0));
  // Reading a sub-item that was never set gives an empty text, not an error.
  EXPECT_EQ(list.SubItem(0, 0), "");
}

TEST_F(ListViewTest, LongTextsComeBackWhole) {
  // 3 + 3000 + 4 makes 3007 characters, far above MAX_PATH (260), so reading through a buffer of
  // that size would cut the text.
  const std::string path = "C:\\" + std::string(3000, 'p') + ".exe";
  const int row = list.AddRow(path);
  list.SetSubItem(row, 0, path);
  EXPECT_EQ(list.RowCaption(row), path);
  EXPECT_EQ(list.SubItem(row, 0), path);
  EXPECT_EQ(list.SubItemCount(row), 1);
  // Beyond the columns shown, as the forms library allows.
  list.SetSubItem(row, 3, "key");
  EXPECT_EQ(list.SubItem(row, 3), "key");
  EXPECT_EQ(list.SubItem(row, 2), "");
  // The count is the highest index set plus one: index 3 gives 4, although indexes 1 and 2 were
  // never filled and the list shows only two columns.
  EXPECT_EQ(list.SubItemCount(row), 4);
}

TEST_F(ListViewTest, PlaceholderRowWithCheckBoxesTurnedOff) {
  list.AddRow("No startup program found!");
  list.SetCheckBoxes(false);
  EXPECT_FALSE(list.CheckBoxes());
  // With check boxes off a row reads as unchecked, so callers need not ask CheckBoxes() first.
  EXPECT_FALSE(list.Checked(0));
  list.Clear();
  // Turning the boxes back on has to make SetChecked work again for rows added afterwards.
  list.SetCheckBoxes(true);
  const int row = list.AddRow("Run");
  list.SetChecked(row, true);
  EXPECT_TRUE(list.Checked(row));
}

TEST_F(ListViewTest, DeletingKeepsTheOtherRowsRecords) {
  for (int i = 0; i < 3; ++i) {
    const int row = list.AddRow(std::string(1, static_cast<char>('a' + i)));
    list.SetData(row, 10 + i);
  }
  // The rows carry 10, 11 and 12. Removing row 1 moves "c" up to that index, and its 12 has to
  // move with it.
  list.DeleteRow(1);
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.RowCaption(1), "c");
  EXPECT_EQ(list.Data(1), 12);
}

TEST_F(ListViewTest, SelectionAndNotifications) {
  std::vector<std::string> events;
  list.onSelectItem = [&](int row, bool selected) {
    events.push_back((selected ? "select " : "unselect ") + std::to_string(row));
  };
  list.onCheckChanged = [&](int row) { events.push_back("check " + std::to_string(row)); };
  list.AddRow("a");
  list.AddRow("b");
  EXPECT_EQ(list.SelectedIndex(), -1);
  list.Select(1);
  EXPECT_EQ(list.SelectedIndex(), 1);
  EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1}));
  list.SetChecked(0, true);
  // The whole event list is compared, so the two AddRow calls must stay silent: giving a new row
  // its first check state must not reach onCheckChanged.
  EXPECT_EQ(events, (std::vector<std::string>{"select 1", "check 0"}));
}

TEST_F(ListViewTest, SmallImages) {
  ImageList images(16, 16);
  const int index = images.AddIcon(LoadIconA(nullptr, IDI_APPLICATION));
  EXPECT_EQ(index, 0);
  list.SetSmallImages(images.handle());
  const int row = list.AddRow("svchost", index);
  // The image index passed to AddRow is read back before SetRowImage runs, so both ways of setting
  // it are used.
  EXPECT_EQ(list.RowImage(row), 0);
  list.SetRowImage(row, 0);
  EXPECT_EQ(images.Count(), 1);
}

TEST_F(ListViewTest, StylesAsAsked) {
  const DWORD ex = ListView_GetExtendedListViewStyle(list.hwnd());
  EXPECT_TRUE(ex & LVS_EX_CHECKBOXES);
  EXPECT_TRUE(ex & LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(ex & LVS_EX_GRIDLINES);
  // The view type is a field of several bits, so it is masked with LVS_TYPEMASK before it is
  // compared.
  EXPECT_EQ(GetWindowLongPtrA(list.hwnd(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_EQ(list.ColumnCount(), 2);
}

}  // namespace
}  // namespace norvane::ui::testing
