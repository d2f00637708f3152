// The Scan with Options window in this process under Wine: its rows from the
// prefix's folders, Modify against real files and folders, the overrides as
// the folder resolver then expands them, and the buttons.
#include "locations/scan_options_window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../database/test_files.h"
#include "locations/folder_resolver.h"
#include "ui/scripted_interaction.h"

namespace norvane {
namespace {

class ScanOptionsWindow : public ::testing::Test {
 protected:
  Toptscan& Create() {
    form_ = std::make_unique<Toptscan>(ui_, overrides_);
    form_->scanWithOptions = [this](const ScanFolderRowSet& ticked) { scans_.push_back(ticked); };
    form_->Create(Toptscan::Options());
    return *form_;
  }
  void TearDown() override { form_.reset(); }

  // Selects a row as a click would, then types into Edit1 and presses Modify.
  void Modify(int row, const std::string& text) {
    if (row >= 0) form_->List1.Select(row);
    form_->Edit1.SetText(text);
    SendMessageA(form_->xpButton4.hwnd(), BM_CLICK, 0, 0);
  }
  std::string Expand(const std::string& text) { return FolderResolver(overrides_).Expand(text); }

  testing::TempFolder dir_;
  ui::ScriptedInteraction ui_;
  FolderOverrides overrides_;
  std::unique_ptr<Toptscan> form_;
  std::vector<ScanFolderRowSet> scans_;
};

TEST_F(ScanOptionsWindow, StartsWithTheSystemsFoldersEveryRowTickedAndNoOverride) {
  overrides_.SetFolderOverride(FolderKind::WinTemp, "D:\\left over");
  Toptscan& form = Create();

  EXPECT_EQ(form.Caption(), "Scan with Options");
  ASSERT_EQ(form.List1.RowCount(), kScanFolderRowCount);
  for (int row = 0; row < kScanFolderRowCount; ++row) {
    const ScanFolderRow& expected = ScanFolderRows()[row];
    SCOPED_TRACE(expected.placeholder);
    EXPECT_EQ(form.List1.RowCaption(row), expected.placeholder);
    EXPECT_EQ(form.List1.SubItem(row, 0), QueryFolderSystemValue(expected.kind));
    EXPECT_TRUE(form.List1.Checked(row));
    EXPECT_TRUE(overrides_.Override(expected.kind).empty()) << "creation clears every override";
  }
  EXPECT_EQ(form.List1.SubItem(19, 0), "C:");   // %%root%%: the drive only
  EXPECT_EQ(form.List1.SubItem(20, 0).size(), 2u) << form.List1.SubItem(20, 0);
  EXPECT_EQ(form.SelectedRow(), -1);
  EXPECT_EQ(form.Edit1.Text(), "");

  // The language files walk the components in this order; the menu stays out of them.
  std::vector<std::string> names;
  for (const ui::Component* component : form.components()) {
    names.push_back(component->name());
    if (component->kind() == ui::ComponentKind::MenuItem) EXPECT_EQ(component->hint, "-1") << component->name();
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Label1", "List1", "xpButton1", "xpButton2", "xpButton3", "Edit1", "xpButton4", "Scan1",
                       "Scanforviruses1", "Scanwithoptions1", "Update1", "ProcessManager1", "Servicesmanager1",
                       "Fullreportlog1", "Reports1", "Reportbug1", "Reportvirus1", "Quarantine1", "About1", "Close1"}));
  EXPECT_EQ(form.xpButton1.Caption(), "Scan with options");
  EXPECT_EQ(form.xpButton4.Caption(), "Modify");
}

TEST_F(ScanOptionsWindow, SelectingARowShowsItsFolderForEditing) {
  Toptscan& form = Create();
  form.List1.Select(19);
  EXPECT_EQ(form.SelectedRow(), 19);
  EXPECT_EQ(form.Edit1.Text(), "C:");
  form.List1.Select(-1);   // deselecting keeps the row and the text
  EXPECT_EQ(form.SelectedRow(), 19);
  EXPECT_EQ(form.Edit1.Text(), "C:");
}

// Modify changes a row only for an existing directory and a selected row; the
// override is the text exactly as typed and reaches both of the row's forms.
TEST_F(ScanOptionsWindow, ModifyOverridesTheSelectedRowWithAnExistingFolder) {
  testing::WriteBytes(dir_.File("plain.txt"), {'x'});
  const std::string systemTemp = QueryFolderSystemValue(FolderKind::WinTemp);
  const struct {
    const char* what;
    int row;
    std::string text;
    bool changes;
  } cases[] = {
      {"no row selected", -1, dir_.Folder(), false},
      {"a file, not a folder", 0, dir_.File("plain.txt"), false},
      {"a missing folder", 0, dir_.File("missing"), false},
      {"nothing typed", 0, "", false},
      {"an existing folder with its trailing backslash", 0, dir_.Folder(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Toptscan& form = Create();
    Modify(c.row, c.text);
    const std::string shown = c.changes ? c.text : systemTemp;
    EXPECT_EQ(form.List1.SubItem(0, 0), shown);
    EXPECT_EQ(overrides_.Override(FolderKind::WinTemp), c.changes ? c.text : "");
    EXPECT_EQ(Expand("%%WinTemp%%|%%wt%%\\x.exe"), shown + "|" + shown + "\\x.exe");
    for (int row = 1; row < kScanFolderRowCount; ++row)
      EXPECT_EQ(form.List1.SubItem(row, 0), QueryFolderSystemValue(ScanFolderRows()[row].kind)) << row;
  }

  // Hiding and showing again keeps rows and overrides; only creation clears them.
  form_->Close();
  form_->Show();
  EXPECT_EQ(form_->List1.SubItem(0, 0), dir_.Folder());
  EXPECT_EQ(overrides_.Override(FolderKind::WinTemp), dir_.Folder());
}

TEST_F(ScanOptionsWindow, RowsWhoseLongFormsReadTheSystemOrTheDesktop) {
  const std::string folder = dir_.Folder();
  Create();
  Modify(2, folder);    // the desktop row
  Modify(10, folder);   // %%CommonDesktopdirectoryFolder%%
  Modify(13, folder);   // %%TemplatesFolder%%
  EXPECT_EQ(Expand("%%DesktopFolder%%"), folder);
  EXPECT_EQ(Expand("%%df%%"), folder);
  EXPECT_EQ(Expand("%%cdf%%"), folder);
  EXPECT_EQ(Expand("%%tf%%"), folder);
  EXPECT_EQ(Expand("%%CommonDesktopdirectoryFolder%%"), QueryFolderSystemValue(FolderKind::CommonDesktopdirectoryFolder));
  EXPECT_EQ(Expand("%%TemplatesFolder%%"), QueryFolderSystemValue(FolderKind::TemplatesFolder));
}

TEST_F(ScanOptionsWindow, SelectionButtonsAndTheScanButtonPassTheTickedRows) {
  Toptscan& form = Create();
  const auto press = [](ui::Button& button) { SendMessageA(button.hwnd(), BM_CLICK, 0, 0); };

  form.List1.SetChecked(0, false);
  form.List1.SetChecked(19, false);
  press(form.xpButton1);
  ScanFolderRowSet expected;
  expected.set();
  expected.reset(0);
  expected.reset(19);
  ASSERT_EQ(scans_.size(), 1u);
  EXPECT_EQ(scans_[0], expected);

  press(form.xpButton3);   // "De-select"
  for (int row = 0; row < kScanFolderRowCount; ++row) EXPECT_FALSE(form.List1.Checked(row)) << row;
  press(form.xpButton1);
  EXPECT_TRUE(scans_.back().none());

  press(form.xpButton2);   // "Select all"
  for (int row = 0; row < kScanFolderRowCount; ++row) EXPECT_TRUE(form.List1.Checked(row)) << row;
  press(form.xpButton1);
  EXPECT_TRUE(scans_.back().all());
  // Ticks choose what a scan covers; they change no folder.
  EXPECT_EQ(overrides_.Generation(), 1u) << "only creation's clearing";
  EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace norvane
