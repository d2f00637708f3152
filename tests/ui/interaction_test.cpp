#include <gtest/gtest.h>

#include "ui/scripted_interaction.h"

namespace norvane::ui {
namespace {

TEST(ScriptedInteraction, AnswersFromTheQueueThenWithTheSafeButton) {
  ScriptedInteraction ui;
  ui.answers = {IDYES};
  EXPECT_EQ(ui.Message(nullptr, "Fix?", "Question", MB_YESNO | MB_ICONQUESTION | kOnTop), IDYES);
  // With the queue used up the button set decides: OK gives IDOK, Yes/No gives IDNO, and both sets
  // with a Cancel button give IDCANCEL.
  struct Case { UINT buttons; int answer; } cases[] = {
      {MB_OK, IDOK}, {MB_YESNO, IDNO}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}};
  for (const auto& c : cases) EXPECT_EQ(ui.Message(nullptr, "t", "c", c.buttons), c.answer) << c.buttons;
  // One queued answer plus four defaults make five records, so calls answered by default are
  // recorded as well.
  ASSERT_EQ(ui.messages.size(), 5u);
  EXPECT_EQ(ui.messages[0].text, "Fix?");
  EXPECT_EQ(ui.messages[0].caption, "Question");
  // The flags go in as one value; icon() and buttons() each mask out their own part, which is why
  // kOnTop does not disturb either comparison.
  EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_EQ(ui.messages[0].buttons(), static_cast<UINT>(MB_YESNO));
  EXPECT_TRUE(ui.messages[0].onTop());
  EXPECT_FALSE(ui.messages[1].onTop());
}

TEST(ScriptedInteraction, RecordsLaunchesAndDialogs) {
  ScriptedInteraction ui;
  EXPECT_TRUE(ui.OpenUrl(nullptr, "http://www.example.com/reportbug.php"));
  // Affects the result only: the refused launch is still recorded, so launches holds two entries
  // afterwards.
  ui.launchesSucceed = false;
  EXPECT_FALSE(ui.Launch(nullptr, {"open", "C:\\norvane.exe", "", "", SW_SHOWNORMAL}));
  ASSERT_EQ(ui.launches.size(), 2u);
  EXPECT_EQ(ui.launches[0].verb, "open");
  // OpenUrl is recorded as a launch with the verb "open" and the address in the file field.
  EXPECT_EQ(ui.launches[0].file, "http://www.example.com/reportbug.php");
  EXPECT_EQ(ui.launches[0].show, SW_SHOWNORMAL);

  // The queue is shared by the dialog kinds and read in order: the save takes the path, the open
  // takes the nullopt as a queued cancel, and the folder dialog finds nothing left.
  ui.dialogPaths = {std::string("C:\\Default.txt"), std::nullopt};
  FileDialogRequest save;
  save.title = "Save default language";
  save.fileName = "Default.txt";
  EXPECT_EQ(ui.SaveFile(save), std::optional<std::string>("C:\\Default.txt"));
  EXPECT_EQ(ui.OpenFile({}), std::nullopt);
  EXPECT_EQ(ui.BrowseFolder(nullptr, "Folder"), std::nullopt) << "an empty queue cancels";
  ASSERT_EQ(ui.dialogs.size(), 3u);
  EXPECT_EQ(ui.dialogs[0].kind, "save");
  EXPECT_EQ(ui.dialogs[0].title, "Save default language");
  EXPECT_EQ(ui.dialogs[2].kind, "folder");
}

TEST(ScriptedInteraction, ReportErrorUsesTheErrorCaptionAndIcon) {
  ScriptedInteraction ui;
  ui.errorCaption = "Norvane Pro v4 - SE";
  ui.ReportError(nullptr, "boom");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Norvane Pro v4 - SE");
  EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONERROR));
  // The test passes no flags to ReportError, so the on-top flag is added by ReportError itself.
  EXPECT_TRUE(ui.messages[0].onTop());
}

}  // namespace
}  // namespace norvane::ui
