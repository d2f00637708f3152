// The language files on the program's real windows: the walk's lines, the Select
// language window's buttons, and the stored language applied at start.
#include <gtest/gtest.h>

#include <fstream>

#include "app/application.h"
#include "app/language_walk.h"
#include "app/option_keys.h"
#include "database/data_file.h"
#include "option_value_guard.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

std::vector<std::string> Captions(const std::vector<LanguageText>& places) {
  std::vector<std::string> texts;
  for (const auto& place : places) texts.push_back(place.get());
  return texts;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::vector<std::string> kMainWindowLines = {
    "Close", "About", "Scan for viruses", "Update", "Task Manager", "Startup files", "Full report log",
    "Report bug", "Report virus", "Quarantine", "Services", "Worms && Viruses list:", "Quick scan", "Fix", "Abort",
    "Back", "Add to Quarantine", "Active Task(s):", "End Task", "Refresh", "Back",
    "Delete process from your hard drive!", "Startup files:", "Delete values", "Refresh", "Back", "Details", "Back",
    "Back", "Stop Service", "Start Service", "Restart Service", "Refresh", "Details"};

class LanguageWindow : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    folder.AddSampleDatabase();
    OpenWindows();
    ASSERT_TRUE(ui.messages.empty());
    fs::create_directories(languages());
    windows->formL.endProcess = [this](int code) { endedWith = code; };
  }
  TFormL& formL() { return windows->formL; }
  std::string languages() { return formL().LanguagesFolder(); }
  std::vector<LanguageText> AllTexts() { return windows->LanguageTexts(shared.texts); }
  // Packs "begin():" and lines into the languages folder under name (with the
  // extra last line the reader never gives).
  void AddLanguage(const std::string& name, const std::vector<std::string>& lines) {
    std::string text = "Test language\r\nbegin():\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    const auto image = PackLanguageTemplate(text);
    WriteFile(languages() + name, std::string(image.begin(), image.end()));
  }

  OptionValueGuard storedLanguage{kLanguageOptionsKey, kLanguageValue};
  std::optional<int> endedWith;
};

TEST_F(LanguageWindow, TheWalkGivesTheMainWindowsLinesThenTheOtherWindowsInOrder) {
  EXPECT_EQ(Captions(FormLanguageTexts(form())), kMainWindowLines);
  EXPECT_EQ(Captions(FormLanguageTexts(formL())),
            (std::vector<std::string>{"Apply", "Default", "Save default language"}));

  const auto all = Captions(AllTexts());
  ASSERT_GT(all.size(), kMainWindowLines.size() + MessageTexts::LanguageSequence().size());
  EXPECT_TRUE(std::equal(kMainWindowLines.begin(), kMainWindowLines.end(), all.begin()));
  // The message texts close the sequence.
  const auto& sequence = MessageTexts::LanguageSequence();
  const std::size_t firstText = all.size() - sequence.size();
  for (std::size_t i = 0; i < sequence.size(); ++i) EXPECT_EQ(all[firstText + i], shared.texts[sequence[i]]) << i;
  // A control that shows hints takes a second line; a marked one none.
  form().Button7.showHint = true;
  form().Button7.hint = "Update hint";
  const auto withHint = Captions(FormLanguageTexts(form()));
  ASSERT_EQ(withHint.size(), kMainWindowLines.size() + 1);
  EXPECT_EQ(withHint[3], "Update");
  EXPECT_EQ(withHint[4], "Update hint");
}

TEST_F(LanguageWindow, SavedDefaultsPackedAndAppliedGiveTheSameTexts) {
  const std::string saved = folder.Folder() + "Default.txt";
  ui.dialogPaths.push_back(saved);
  formL().xpButton3.Click();
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(ui.dialogs[0].title, "Save default language");
  EXPECT_EQ(ui.dialogs[0].fileName, "Default.txt");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Language saved!");

  const std::string text = ReadFile(saved);
  std::string expectedStart = "begin():\r\n";
  for (const auto& line : kMainWindowLines) expectedStart += line + "\r\n";
  EXPECT_EQ(text.rfind(expectedStart, 0), 0u);
  // The empty original slots give empty lines: 129 "Note:", 130 empty, then 27.
  EXPECT_NE(text.find("\r\nNote:\r\n\r\nDo you wish to send us your log file for analyze and statistics?\r\n"),
            std::string::npos);

  const std::vector<std::string> before = Captions(AllTexts());
  // Another language first, so that the saved one has everything to put back.
  std::vector<std::string> other;
  for (std::size_t i = 0; i < before.size(); ++i) other.push_back("X" + std::to_string(i));
  AddLanguage("other.vlng", other);
  formL().ApplyLanguageFile(languages() + "other.vlng");
  ASSERT_EQ(form().Button17.Caption(), "X0");
  ASSERT_EQ(shared.texts[2], "X" + std::to_string(before.size() - MessageTexts::LanguageSequence().size() + 2));

  const auto image = PackLanguageTemplate(text);
  WriteFile(languages() + "saved.vlng", std::string(image.begin(), image.end()));
  formL().ApplyLanguageFile(languages() + "saved.vlng");
  EXPECT_EQ(Captions(AllTexts()), before);
  for (int slot = 0; slot < MessageTexts::kSlotCount; ++slot) EXPECT_EQ(shared.texts[slot], MessageTexts::DefaultText(slot));
}

TEST_F(LanguageWindow, AFileThatEndsEarlyChangesExactlyTheTextsItReaches) {
  const std::vector<std::string> before = Captions(AllTexts());
  std::vector<std::string> german = {"Schlie\xdf" "en", "\xdc" "ber", "Auf Viren pr\xfc" "fen"};
  for (std::size_t i = german.size(); i < kMainWindowLines.size(); ++i) german.push_back("DE" + std::to_string(i));
  AddLanguage("main-only.vlng", german);
  formL().ApplyLanguageFile(languages() + "main-only.vlng");
  const std::vector<std::string> after = Captions(AllTexts());
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i], i < kMainWindowLines.size() ? german[i] : before[i]) << i;
  EXPECT_EQ(form().Button4.Caption(), "Auf Viren pr\xfc" "fen");
  EXPECT_EQ(form().Label2.Caption().rfind("Last Update: ", 0), 0u) << "marked \"-1\": left alone";
  for (int slot = 0; slot < MessageTexts::kSlotCount; ++slot) EXPECT_EQ(shared.texts[slot], MessageTexts::DefaultText(slot));
}

TEST_F(LanguageWindow, AFileWithoutTheBeginLineChangesNothing) {
  const std::vector<std::string> before = Captions(AllTexts());
  std::string text;
  for (std::size_t i = 0; i < before.size() + 2; ++i) text += "Y\r\n";
  const auto image = EncodePlainDataFile(std::vector<std::uint8_t>(text.begin(), text.end()));
  WriteFile(languages() + "nobegin.vlng", std::string(image.begin(), image.end()));
  formL().ApplyLanguageFile(languages() + "nobegin.vlng");
  EXPECT_EQ(Captions(AllTexts()), before);
  // Nor does one scrambled with another key.
  const auto plain = PackLanguageTemplate("begin():\r\nY\r\nY\r\n");
  std::string notScrambled(plain.begin(), plain.end());
  DecodeBuffer(reinterpret_cast<std::uint8_t*>(notScrambled.data()), notScrambled.size(),
               reinterpret_cast<std::uint8_t*>(notScrambled.data()), DataFileKey, notScrambled.size());
  WriteFile(languages() + "plain.vlng", notScrambled);
  formL().ApplyLanguageFile(languages() + "plain.vlng");
  EXPECT_EQ(Captions(AllTexts()), before);
}

TEST_F(LanguageWindow, ApplyStoresTheChoiceAppliesItAndCloses) {
  AddLanguage("Deutsch.vlng", {"Schlie\xdf" "en", "\xdc" "ber"});
  fs::create_directories(languages() + "folder.vlng");   // a folder is no language file
  formL().LoadStartupLanguage();
  ASSERT_EQ(formL().List1.Count(), 1);
  EXPECT_EQ(formL().List1.Text(0), "Deutsch.vlng");
  formL().Show();
  EXPECT_FALSE(formL().xpButton1.Enabled()) << "nothing selected yet";
  formL().List1.SetItemIndex(0);
  formL().List1Click();
  ASSERT_TRUE(formL().xpButton1.Enabled());
  formL().xpButton1.Click();
  EXPECT_EQ(storedLanguage.ReadString(), "Deutsch.vlng");
  EXPECT_EQ(formL().CurrentLanguage(), "Deutsch.vlng");
  EXPECT_EQ(form().Button17.Caption(), "Schlie\xdf" "en");
  EXPECT_FALSE(formL().Visible());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LanguageWindow, ApplyOfAFileThatCannotBeReadReportsItAndStaysOpen) {
  AddLanguage("gone.vlng", {"Weg"});
  formL().LoadStartupLanguage();
  fs::remove(languages() + "gone.vlng");
  formL().Show();
  formL().List1.SetItemIndex(0);
  formL().List1Click();
  SendMessageA(formL().xpButton1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("gone.vlng"), std::string::npos) << ui.messages[0].text;
  EXPECT_TRUE(formL().Visible());
  EXPECT_EQ(storedLanguage.ReadString(), "gone.vlng") << "stored before the file was read";
  EXPECT_EQ(form().Button17.Caption(), "Close");
}

TEST_F(LanguageWindow, StartUpAppliesTheStoredLanguageAndDefaultKeepsEnglish) {
  AddLanguage("Deutsch.vlng", {"Schlie\xdf" "en", "\xdc" "ber"});
  const struct {
    const char* stored;   // nullptr: no value
    const char* closeCaption;
  } cases[] = {{"Deutsch.vlng", "Schlie\xdf" "en"}, {"Default", "Close"}, {nullptr, "Close"}, {"missing.vlng", "Close"}};
  for (const auto& c : cases) {
    form().Button17.SetCaption("Close");
    if (c.stored) storedLanguage.SetString(c.stored);
    else storedLanguage.Remove();
    formL().LoadStartupLanguage();
    EXPECT_EQ(form().Button17.Caption(), c.closeCaption) << (c.stored ? c.stored : "none");
    EXPECT_EQ(formL().List1.Count(), 1) << "the list is filled whatever is stored";
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LanguageWindow, DefaultStoresDefaultAndRestartsTheProgram) {
  storedLanguage.SetString("Deutsch.vlng");
  formL().xpButton2.Click();
  EXPECT_EQ(storedLanguage.ReadString(), "Default");
  ASSERT_EQ(ui.launches.size(), 1u);
  EXPECT_EQ(ui.launches[0].verb, "open");
  EXPECT_EQ(ui.launches[0].file, ExecutablePath());
  EXPECT_EQ(ui.launches[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(endedWith, 1);
  DrainQueue();   // the quit request
}

TEST_F(LanguageWindow, SaveCancelledOrFailedShowsNothing) {
  ui.dialogPaths.push_back(std::nullopt);
  formL().xpButton3.Click();
  ui.dialogPaths.push_back(folder.Folder() + "no such folder\\Default.txt");
  formL().xpButton3.Click();
  EXPECT_EQ(ui.dialogs.size(), 2u);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace norvane::testing
