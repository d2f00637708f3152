// The language files on the program's real windows: the walk's lines, the Select
// language window's buttons, and the stored language applied at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "app/application.h"
#include "app/language_walk.h"
#include "app/option_keys.h"
#include "database/data_file.h"
#include "database/database_text.h"
#include "option_value_guard.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

// Returns copies of the texts as they are now, so a list taken before a language is applied can be
// compared with one taken afterwards.
std::vector<std::string> Captions(const std::vector<LanguageText>& places) {
  std::vector<std::string> texts;
  for (const auto& place : places) texts.push_back(place.get());
  return texts;
}

// Binary mode keeps packed bytes and "\r\n" unchanged. The temporary stream closes at the end of
// the statement, so the file is complete when the function returns. A failed write is not
// reported.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Binary mode again, so that "\r\n" can be compared exactly. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The order is part of the file format, since a line belongs to a text only by its position.
// Captions that occur more than once, such as "Back", belong to separate controls and each need
// their own line. Adding or moving a control changes this list and the place of every later line
// in the language files.
const std::vector<std::string> kMainWindowLines = {
    "Close", "About", "Scan for viruses", "Update", "Task Manager", "Startup files", "Full report log",
    "Report bug", "Report virus", "Quarantine", "Services", "Worms && Viruses list:", "Quick scan", "Fix", "Abort",
    "Back", "Add to Quarantine", "Active Task(s):", "End Task", "Refresh", "Back",
    "Delete process from your hard drive!", "Startup files:", "Delete values", "Refresh", "Back", "Details", "Back",
    "Back", "Stop Service", "Start Service", "Restart Service", "Refresh", "Details"};

class LanguageWindow : public ProgramWindowsTest {
 protected:
  // The sample database keeps the opening free of messages, and the assertion makes sure of it, so
  // the tests can count messages from zero. The languages folder is created last because its path
  // comes from a window.
  void SetUp() override {
    folder.AddSampleDatabase();
    OpenWindows();
    ASSERT_TRUE(ui.messages.empty());
    fs::create_directories(languages());
    // Records the exit code instead of ending the process, which would take the test run with it.
    windows->formL.endProcess = [this](int code) { endedWith = code; };
  }
  TFormL& formL() { return windows->formL; }
  // Ends with a path separator: the tests append file names directly.
  std::string languages() { return formL().LanguagesFolder(); }
  // The places refer to the open windows and to shared.texts, so they are fetched anew where
  // needed and must not be used once the windows are gone.
  std::vector<LanguageText> AllTexts() { return windows->LanguageTexts(shared.texts); }
  // Packs "begin():" and lines into the languages folder under name (with the
  // extra last line the reader never gives).
  void AddLanguage(const std::string& name, const std::vector<std::string>& lines) {
    // The first line stands for a translator's note and is skipped. After the begin line, lines[0]
    // goes to the first place of AllTexts(), lines[1] to the second, and so on.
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

  // The whole sequence has three parts: the main window, the other windows and the message texts.
  const auto all = Captions(AllTexts());
  // Strictly greater, so the other windows must supply at least one line. It also keeps the
  // subtraction below from wrapping round.
  ASSERT_GT(all.size(), kMainWindowLines.size() + MessageTexts::LanguageSequence().size());
  EXPECT_TRUE(std::equal(kMainWindowLines.begin(), kMainWindowLines.end(), all.begin()));
  // The message texts close the sequence.
  const auto& sequence = MessageTexts::LanguageSequence();
  const std::size_t firstText = all.size() - sequence.size();
  for (std::size_t i = 0; i < sequence.size(); ++i) EXPECT_EQ(all[firstText + i], shared.texts[sequence[i]]) << i;
  // A control that shows hints takes a second line; a marked one none.
  form().Button7.showHint = true;
  // The hint's line comes directly after the caption, so "Update" stays at index 3 and the hint
  // takes 4. Every later line moves down by one, which means that turning on a hint shifts the
  // rest of existing language files.
  form().Button7.hint = "Update hint";
  const auto withHint = Captions(FormLanguageTexts(form()));
  ASSERT_EQ(withHint.size(), kMainWindowLines.size() + 1);
  EXPECT_EQ(withHint[3], "Update");
  EXPECT_EQ(withHint[4], "Update hint");
}

TEST_F(LanguageWindow, SavedDefaultsPackedAndAppliedGiveTheSameTexts) {
  const std::string saved = folder.Folder() + "Default.txt";
  // The dialog's answer is queued before the click, because the dialog is answered while the click
  // is being handled.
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

  // Taken before anything is applied; the end of the test compares against it.
  const std::vector<std::string> before = Captions(AllTexts());
  // Another language first, so that the saved one has everything to put back.
  std::vector<std::string> other;
  // Every text gets a different value, X0, X1 and so on, so a text in the wrong place can be told
  // from its neighbours.
  for (std::size_t i = 0; i < before.size(); ++i) other.push_back("X" + std::to_string(i));
  AddLanguage("other.vlng", other);
  formL().ApplyLanguageFile(languages() + "other.vlng");
  ASSERT_EQ(form().Button17.Caption(), "X0");
  // Message texts start at before.size() minus the length of the sequence. Slot 2 is the third of
  // them, hence the + 2.
  ASSERT_EQ(shared.texts[2], "X" + std::to_string(before.size() - MessageTexts::LanguageSequence().size() + 2));

  const auto image = PackLanguageTemplate(text);
  WriteFile(languages() + "saved.vlng", std::string(image.begin(), image.end()));
  formL().ApplyLanguageFile(languages() + "saved.vlng");
  // Each place held an X text just before, so equality here means that the saved file supplied
  // every line, the empty ones included.
  EXPECT_EQ(Captions(AllTexts()), before);
  for (int slot = 0; slot < MessageTexts::kSlotCount; ++slot) EXPECT_EQ(shared.texts[slot], MessageTexts::DefaultText(slot));
}

TEST_F(LanguageWindow, AFileThatEndsEarlyChangesExactlyTheTextsItReaches) {
  const std::vector<std::string> before = Captions(AllTexts());
  // Three real translations with Windows-1252 letters, then fillers from "DE3" on up to the last
  // line of the main window. Nothing is given for the other windows or the message texts.
  std::vector<std::string> german = {"Schlie\xdf" "en", "\xdc" "ber", "Auf Viren pr\xfc" "fen"};
  for (std::size_t i = german.size(); i < kMainWindowLines.size(); ++i) german.push_back("DE" + std::to_string(i));
  AddLanguage("main-only.vlng", german);
  formL().ApplyLanguageFile(languages() + "main-only.vlng");
  const std::vector<std::string> after = Captions(AllTexts());
  ASSERT_EQ(after.size(), before.size());
  // The border lies at kMainWindowLines.size(), which is 34: indexes 0 to 33 take the German
  // lines, and from 34 on the earlier texts must still be there.
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i], i < kMainWindowLines.size() ? german[i] : before[i]) << i;
  EXPECT_EQ(form().Button4.Caption(), "Auf Viren pr\xfc" "fen");
  EXPECT_EQ(form().Label2.Caption().rfind("Last Update: ", 0), 0u) << "marked \"-1\": left alone";
  for (int slot = 0; slot < MessageTexts::kSlotCount; ++slot) EXPECT_EQ(shared.texts[slot], MessageTexts::DefaultText(slot));
}

TEST_F(LanguageWindow, AFileWithoutTheBeginLineChangesNothing) {
  const std::vector<std::string> before = Captions(AllTexts());
  std::string text;
  // Two lines more than there are texts, the length a complete file has with its begin line and
  // its unread last line. The missing begin line is then the only reason why nothing changes.
  for (std::size_t i = 0; i < before.size() + 2; ++i) text += "Y\r\n";
  // Encoded directly, because PackLanguageTemplate() throws when there is no begin line.
  const auto image = EncodePlainDataFile(std::vector<std::uint8_t>(text.begin(), text.end()));
  WriteFile(languages() + "nobegin.vlng", std::string(image.begin(), image.end()));
  formL().ApplyLanguageFile(languages() + "nobegin.vlng");
  EXPECT_EQ(Captions(AllTexts()), before);
  // Nor does one scrambled with another key.
  const auto plain = PackLanguageTemplate("begin():\r\nY\r\nY\r\n");
  std::string notScrambled(plain.begin(), plain.end());
  // Undoes the scrambling in place, so the file on disk holds a readable "begin():". The program
  // decodes what it reads, which turns that line into noise, and no begin line is found.
  DecodeBuffer(reinterpret_cast<std::uint8_t*>(notScrambled.data()), notScrambled.size(),
               reinterpret_cast<std::uint8_t*>(notScrambled.data()), DataFileKey, notScrambled.size());
  WriteFile(languages() + "plain.vlng", notScrambled);
  formL().ApplyLanguageFile(languages() + "plain.vlng");
  EXPECT_EQ(Captions(AllTexts()), before);
}

TEST_F(LanguageWindow, ApplyStoresTheChoiceAppliesItAndCloses) {
  AddLanguage("Deutsch.vlng", {"Schlie\xdf" "en", "\xdc" "ber"});
  fs::create_directories(languages() + "folder.vlng");   // a folder is no language file
  // Lists the folder as it is now, so it has to run after the files were added. A count of 1 shows
  // that the directory was passed over despite its ending.
  formL().LoadStartupLanguage();
  ASSERT_EQ(formL().List1.Count(), 1);
  EXPECT_EQ(formL().List1.Text(0), "Deutsch.vlng");
  formL().Show();
  EXPECT_FALSE(formL().xpButton1.Enabled()) << "nothing selected yet";
  formL().List1.SetItemIndex(0);
  // The selection was set from code, so the handler that enables Apply is called directly.
  formL().List1Click();
  ASSERT_TRUE(formL().xpButton1.Enabled());
  formL().xpButton1.Click();
  EXPECT_EQ(storedLanguage.ReadString(), "Deutsch.vlng");
  EXPECT_EQ(formL().CurrentLanguage(), "Deutsch.vlng");
  // The file has only two lines, enough to reach this button, which takes the first line of the
  // sequence.
  EXPECT_EQ(form().Button17.Caption(), "Schlie\xdf" "en");
  EXPECT_FALSE(formL().Visible());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LanguageWindow, ApplyOfAFileThatCannotBeReadReportsItAndStaysOpen) {
  AddLanguage("gone.vlng", {"Weg"});
  formL().LoadStartupLanguage();
  // Removed only after the list was filled, so the window still offers a name whose file no longer
  // exists.
  fs::remove(languages() + "gone.vlng");
  formL().Show();
  formL().List1.SetItemIndex(0);
  formL().List1Click();
  // Sends the click through the button's window instead of calling Click(). SendMessageA returns
  // only when the click has been handled, so the message can be checked straight away.
  SendMessageA(formL().xpButton1.hwnd(), BM_CLICK, 0, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("gone.vlng"), std::string::npos) << ui.messages[0].text;
  EXPECT_TRUE(formL().Visible());
  // The choice is stored first and not taken back on failure. The next start then finds a missing
  // file, which the start-up test below covers.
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
    // Put back for every case. Otherwise the German caption from the first case would remain and
    // the later ones would fail, since without a usable language the start changes no text.
    form().Button17.SetCaption("Close");
    if (c.stored) storedLanguage.SetString(c.stored);
    else storedLanguage.Remove();
    formL().LoadStartupLanguage();
    EXPECT_EQ(form().Button17.Caption(), c.closeCaption) << (c.stored ? c.stored : "none");
    EXPECT_EQ(formL().List1.Count(), 1) << "the list is filled whatever is stored";
  }
  // A stored language whose file is missing is passed over silently at start, unlike the same
  // failure after a click on Apply.
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LanguageWindow, DefaultStoresDefaultAndRestartsTheProgram) {
  // Starts from another value, so the "Default" read below must have been written by the click.
  storedLanguage.SetString("Deutsch.vlng");
  formL().xpButton2.Click();
  EXPECT_EQ(storedLanguage.ReadString(), "Default");
  ASSERT_EQ(ui.launches.size(), 1u);
  EXPECT_EQ(ui.launches[0].verb, "open");
  EXPECT_EQ(ui.launches[0].file, ExecutablePath());
  EXPECT_EQ(ui.launches[0].show, SW_SHOWNORMAL);
  // endedWith stays empty until endProcess is called, so this checks both that the program was
  // told to end and the code it was given.
  EXPECT_EQ(endedWith, 1);
  DrainQueue();   // the quit request
}

TEST_F(LanguageWindow, SaveCancelledOrFailedShowsNothing) {
  // An empty path stands for a cancelled dialog. The second click gets a path in a folder that
  // does not exist, so there the writing fails.
  ui.dialogPaths.push_back(std::nullopt);
  formL().xpButton3.Click();
  ui.dialogPaths.push_back(folder.Folder() + "no such folder\\Default.txt");
  formL().xpButton3.Click();
  EXPECT_EQ(ui.dialogs.size(), 2u);
  EXPECT_TRUE(ui.messages.empty());
}

// The lines after "begin():" of a template text.
std::vector<std::string> TemplateLines(const std::string& text) {
  // Without a begin line the result is empty, which the German test then reports as a wrong number
  // of lines.
  const auto lines = SplitDataTextLines(text);
  const auto begin = std::find(lines.begin(), lines.end(), kLanguageBeginLine);
  return begin == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(begin + 1, lines.end());
}

// Counts the spaces at the start; a text made only of spaces gives its full length.
std::size_t Leading(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '); }
// For " OK  " the size is 5 and the last other character is at 2, so 5 - 1 - 2 = 2. A text of
// spaces alone gives 0 here, because npos is limited to the last index.
std::size_t Trailing(const std::string& s) { return s.size() - 1 - std::min(s.size() - 1, s.find_last_not_of(' ')); }
// Matches do not overlap: "&&" holds two "&". The text searched for must not be empty, or the
// search would never move forward.
std::size_t CountOf(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

// Every text of the program has its German line in its place: the texts the code
// joins with numbers and names keep their edge spaces, placeholders and
// ampersands, and an empty text stays empty. A window that gains a caption
// needs its German line at the same place in data/Languages/Deutsch.txt.
TEST_F(LanguageWindow, TheGermanTemplateHasEveryTextInItsPlace) {
  // The English side comes from the open windows and message texts, not from a stored list, so a
  // new caption takes part without a change here.
  const auto english = TemplateLines(LanguageTemplateText(AllTexts()));
  const auto german = TemplateLines(ReadFile(std::string(NORVANE_SOURCE_DIR) + "/data/Languages/Deutsch.txt"));
  // With different counts the lines no longer correspond, and comparing them would report nearly
  // everything after the gap. FAIL() leaves the test, so the loop below can index both lists by
  // the same number.
  if (german.size() != english.size()) {
    // For whoever brings the translation up to date: the English lines in their places.
    const std::string current = (fs::temp_directory_path() / "norvane_english_template.txt").string();
    WriteFile(current, LanguageTemplateText(AllTexts()));
    FAIL() << "data/Languages/Deutsch.txt has " << german.size() << " lines for the program's " << english.size()
           << " texts; the English template is in " << current;
  }
  for (std::size_t i = 0; i < english.size(); ++i) {
    const std::string& en = english[i];
    const std::string& de = german[i];
    EXPECT_EQ(de.empty(), en.empty()) << "line " << i + 1 << ": " << en << " | " << de;
    // One empty text was already reported above, and edges and placeholders can only be compared
    // between two real texts.
    if (en.empty() || de.empty()) continue;
    EXPECT_EQ(Leading(de), Leading(en)) << "line " << i + 1 << ": \"" << en << "\" | \"" << de << "\"";
    EXPECT_EQ(Trailing(de), Trailing(en)) << "line " << i + 1 << ": \"" << en << "\" | \"" << de << "\"";
    // Compares numbers only, not order or kind: "%" must occur equally often on both sides. The
    // ampersands below work the same way, so a line with "&&" needs two in German as well.
    EXPECT_EQ(CountOf(de, "%"), CountOf(en, "%")) << "line " << i + 1 << ": " << en << " | " << de;
    EXPECT_EQ(CountOf(de, "&"), CountOf(en, "&")) << "line " << i + 1 << ": " << en << " | " << de;
  }
}

TEST_F(LanguageWindow, TheShippedGermanFileIsListedAndTranslatesEverything) {
  // Takes the packed file from the program's folder, so this tests what is delivered, whereas the
  // test above reads the template it is made from.
  fs::copy_file(fs::path(ProgramFolder()) / "Languages" / "Deutsch.vlng", fs::path(languages()) / "Deutsch.vlng");
  formL().LoadStartupLanguage();
  ASSERT_EQ(formL().List1.Count(), 1);
  const std::vector<std::string> english = Captions(AllTexts());
  formL().ApplyLanguageFile(languages() + "Deutsch.vlng");
  const std::vector<std::string> german = Captions(AllTexts());
  ASSERT_EQ(german.size(), english.size());
  EXPECT_EQ(form().Button17.Caption(), "Schlie\xdf" "en");
  // Checks one text from each part of the sequence: the main window above, another window here,
  // then an early message text and one of the program's own slots. A shift part of the way through
  // would show in one of them.
  EXPECT_EQ(windows->form2.c1.Caption(), "Dieses Fenster beim n\xe4" "chsten Start wieder zeigen.");
  EXPECT_EQ(shared.texts[2], "Fehler");
  EXPECT_EQ(shared.texts[MessageTexts::kFirstOwnSlot], "Pr\xfc" "fung abgebrochen! Gepr\xfc" "fte Datenbankeintr\xe4" "ge: ");
  // Only texts that are the same in both languages stay as they were.
  const std::set<std::string> same = {"", "Details", "Details!", "System.ini:", "Win.ini:", "Information"};
  // An unchanged text is accepted only if it is in the set, so a new caption that reads the same
  // in both languages has to be added there.
  for (std::size_t i = 0; i < english.size(); ++i)
    if (german[i] == english[i]) EXPECT_TRUE(same.count(english[i])) << "untranslated: " << english[i];
}

}  // namespace
}  // namespace norvane::testing
