/*
 * Drives the wrapped button, check box, memo, edit, status bar and list controls of a test form,
 * through their own methods and through raw window messages. The fixture creates a new form before
 * each test, so no text, selection or callback carries over. Callbacks count or record
 * notifications, which separates changes that must be reported from those that must stay silent.
 * SendMessageA returns only once the message is handled, so results are checked directly without a
 * message loop.
 */
#include <gtest/gtest.h>

#include "test_form.h"

namespace norvane::ui::testing {
namespace {

class Controls : public ::testing::Test {
 protected:
  void SetUp() override { form.Create(TestOptions()); }
  // Declared before form, which is built with it: members are destroyed in reverse order, so ui
  // outlives the form.
  ScriptedInteraction ui;
  TestForm form{ui};
};

TEST_F(Controls, ButtonsAndCheckBoxes) {
  int clicks = 0;
  form.Button1.onClick = [&] { ++clicks; };
  SendMessageA(form.Button1.hwnd(), BM_CLICK, 0, 0);
  form.Button1.Click();
  form.Button1.SetEnabled(false);
  form.Button1.Click();   // a disabled button takes no click
  // BM_CLICK and the first Click() count; the Click() after disabling does not.
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(form.Button1.Enabled());

  EXPECT_TRUE(form.Check1.Checked()) << "created ticked";
  int checkClicks = 0;
  form.Check1.onClick = [&] { ++checkClicks; };
  SendMessageA(form.Check1.hwnd(), BM_CLICK, 0, 0);
  EXPECT_FALSE(form.Check1.Checked());
  EXPECT_EQ(checkClicks, 1);
  form.Check1.SetChecked(true);
  EXPECT_TRUE(form.Check1.Checked());
}

TEST_F(Controls, MemoLines) {
  EXPECT_TRUE(form.Memo1.Lines().empty());
  form.Memo1.AddLine("first");
  form.Memo1.AddLine("");
  form.Memo1.AddLine("third");
  EXPECT_EQ(form.Memo1.Lines(), (std::vector<std::string>{"first", "", "third"}));
  // An empty list must add nothing, not even a blank line after "third".
  form.Memo1.AddLines({});
  form.Memo1.AddLines({"fourth", "", "sixth"});
  EXPECT_EQ(form.Memo1.Lines(), (std::vector<std::string>{"first", "", "third", "fourth", "", "sixth"}));
  form.Memo1.SetLines({"a", "b"});
  EXPECT_EQ(form.Memo1.Text(), "a\r\nb");
  form.Memo1.Clear();
  EXPECT_TRUE(form.Memo1.Lines().empty());
  EXPECT_TRUE(GetWindowLongPtrA(form.Memo1.hwnd(), GWL_STYLE) & ES_READONLY);

  // Long logs must not be cut at the edit control's default 32 KiB.
  const std::string line(1000, 'x');
  // 100 lines of 1000 characters and 99 line breaks of 2 make 100198 characters, about three times
  // that default.
  for (int i = 0; i < 100; ++i) form.Memo1.AddLine(line);
  EXPECT_EQ(form.Memo1.Lines().size(), 100u);
}

TEST_F(Controls, EditText) {
  EXPECT_EQ(form.Edit1.Text(), "text");
  int changes = 0;
  form.Edit1.onChange = [&] { ++changes; };
  form.Edit1.SetText("C:\\Temp");
  EXPECT_EQ(form.Edit1.Text(), "C:\\Temp");
  EXPECT_EQ(changes, 1);
}

TEST_F(Controls, StatusBarPanels) {
  EXPECT_EQ(form.Bar1.PanelCount(), 3);
  // With a count of 0, SB_GETPARTS fills no array and only returns the number of parts.
  EXPECT_EQ(SendMessageA(form.Bar1.hwnd(), SB_GETPARTS, 0, 0), 3);
  int edges[3] = {};
  SendMessageA(form.Bar1.hwnd(), SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  // These are right edges, not widths: the second panel runs from 100 to 180.
  EXPECT_EQ(edges[0], 100);
  EXPECT_EQ(edges[1], 180);
  for (int i = 0; i < 3; ++i) form.Bar1.SetPanelText(i, "panel " + std::to_string(i));
  form.Bar1.SetPanelText(0, "Update virus database via internet.");
  EXPECT_EQ(form.Bar1.PanelText(0), "Update virus database via internet.");
  EXPECT_EQ(form.Bar1.PanelText(2), "panel 2");
  RECT bar{}, client{};
  GetWindowRect(form.Bar1.hwnd(), &bar);
  GetClientRect(form.hwnd(), &client);
  // GetWindowRect gives screen coordinates. Mapping the rectangle as two points makes it
  // comparable with the client area, which starts at 0,0.
  MapWindowPoints(nullptr, form.hwnd(), reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.bottom, client.bottom) << "the bar sits at the bottom";
  EXPECT_EQ(bar.right - bar.left, client.right);
}

TEST_F(Controls, ListBox) {
  int clicks = 0;
  form.Box1.onClick = [&] { ++clicks; };
  EXPECT_EQ(form.Box1.Add("English.vlng"), 0);
  EXPECT_EQ(form.Box1.Add("Deutsch.vlng"), 1);
  EXPECT_EQ(form.Box1.Count(), 2);
  EXPECT_EQ(form.Box1.Text(1), "Deutsch.vlng");
  EXPECT_EQ(form.Box1.Text(5), "");
  EXPECT_EQ(form.Box1.ItemIndex(), -1);
  form.Box1.SetItemIndex(1);
  EXPECT_EQ(form.Box1.ItemIndex(), 1);
  form.Box1.Clear();
  EXPECT_EQ(form.Box1.Count(), 0);
}

TEST_F(Controls, CheckListBox) {
  std::vector<int> changed;
  form.Checks1.onClickCheck = [&](int index) { changed.push_back(index); };
  form.Checks1.Add("Infected with Worm.A", true);
  form.Checks1.Add("Infected with Worm.B");
  EXPECT_TRUE(changed.empty()) << "adding rows is no user's change";
  EXPECT_EQ(form.Checks1.Count(), 2);
  EXPECT_EQ(form.Checks1.Text(0), "Infected with Worm.A");
  EXPECT_TRUE(form.Checks1.Checked(0));
  EXPECT_FALSE(form.Checks1.Checked(1));
  form.Checks1.SetChecked(1, true);
  EXPECT_TRUE(form.Checks1.Checked(1));
  // A tick set from code is reported once, with its row.
  EXPECT_EQ(changed, (std::vector<int>{1}));
  form.Checks1.SetItemIndex(1);
  EXPECT_EQ(form.Checks1.ItemIndex(), 1);
  EXPECT_EQ(form.Checks1.kind(), ComponentKind::CheckListBox);
  // A space bar press toggles the focused row's box as a user would.
  form.Checks1.Focus();
  // Row 1 was selected above and is ticked, so this key press must untick it.
  SendMessageA(form.Checks1.hwnd(), WM_KEYDOWN, VK_SPACE, 0);
  SendMessageA(form.Checks1.hwnd(), WM_KEYUP, VK_SPACE, 0);
  EXPECT_FALSE(form.Checks1.Checked(1));
  form.Checks1.Clear();
  EXPECT_EQ(form.Checks1.Count(), 0);
}

}  // namespace
}  // namespace norvane::ui::testing
