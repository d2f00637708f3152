// "Add to Quarantine" in the real main window: the question, the copies, the
// scan log memo, the count box with the window disabled, the buttons, and the
// fix's question that follows at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "planted_machine.h"
#include "quarantine/quarantine_coding.h"
#include "scan/file_tests.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

// Replaces a time at the start of a line by T, so "12:00:00: Scanning" and "9:05:07 PM: Scanning"
// both become "T: Scanning". A time further along in a line stays, and so does a line without one,
// such as the empty line before a heading.
std::vector<std::string> WithoutTimes(const std::vector<std::string>& lines) {
  static const std::regex time("^[0-9]{1,2}:[0-9]{2}:[0-9]{2}( ?[AaPp][Mm])?");
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(std::regex_replace(line, time, "T"));
  return out;
}

// True for folders as well as files, which the checks on nest and the quarantine folder rely on.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

constexpr const char* kAddQuestion = "Do you want to add selected alerts in Quarantine?";
// Also serves to recognise the moment between quarantine and fix: the whileShown hooks compare the
// text of the open message with it.
constexpr const char* kFixQuestion = "Do you wish to fix selected alerts?";

// The text without its caption, for runs that refused no file.
std::string CountBox(int count) {
  return std::to_string(count) +
         " alerts have been added to quarantine!\r\rNote:\rTo Clean reported tasks please click on Fix Button";
}

// The tests click the real buttons and answer the message boxes from ui.answers. What was shown is
// read from ui.messages, and what was kept is read from the index on disk.
class QuarantineMainWindowTest : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    OpenWindows();
    ui.messages.clear();  // no files.dat: creation said so
  }

  // An alert as the scan leaves it; a row "Infected with " + name, ticked,
  // unless row is false.
  void AddAlert(const std::string& path, const std::string& name, bool row, bool TFileList::*flag = nullptr) {
    TFileList alert;
    alert.Path = path;
    alert.VirusName = name;
    // The number returned by List1 becomes the alert's row, so the order of the AddAlert calls
    // decides which row a later SetChecked means.
    alert.Row = row ? form().List1.Add("Infected with " + name, true) : -1;
    if (flag) alert.*flag = true;
    if (!alert.IsFolder) alert.Md5 = FileMd5Text(path);
    ASSERT_TRUE(shared.scan.alerts.Record(alert));
  }
  // Sets up what these tests need of a finished scan: one line in the memo and the fix button
  // enabled. The line goes to the memo alone, which is why the program's scan log later has one
  // line fewer.
  void ScanEnded() {
    form().Memo2.AddLine("12:00:00: Scanning, please wait...");
    form().Button2.SetEnabled(true);
  }
  // Loads the index from disk through a store of its own, so it shows what has been saved and not
  // what the program holds in memory.
  std::vector<std::string> QuarantinedPaths() {
    QuarantineStore store(shared.programFolder, kDefaultQuarantinePassword);
    store.LoadQuarantineIndex(store.IndexPath());
    std::vector<std::string> paths;
    for (const TQFileList& entry : store.Entries()) paths.push_back(entry.OriginalPath);
    return paths;
  }

  PlantedMachine planted{"nvqawin"};
};

TEST_F(QuarantineMainWindowTest, CopiesTheTickedAlertsThenTheFixQuestionFollows) {
  const std::string ticked = planted.Plant("ticked.exe");
  const std::string spared = planted.Plant("spared.exe");
  const std::string nest = planted.MakeFolder("nest");
  const std::string inner = planted.Plant("nest\\inner.dll");
  AddAlert(ticked, "Demo.Ticked", true);
  AddAlert(spared, "Demo.Spared", true);
  AddAlert(nest, "Demo.Nest", true, &TFileList::IsFolder);
  AddAlert(inner, "Demo.Nest", false, &TFileList::InFolder);
  // Neither the spared file nor the folder's row is ticked: the folder's file goes all the same.
  form().List1.SetChecked(1, false);
  // Row 2 is the folder. Its file has no row, so this tick does not decide about it.
  form().List1.SetChecked(2, false);
  ScanEnded();

  // Yes to the quarantine, OK to its box, Yes to the fix, OK to the fix's box.
  ui.answers = {IDYES, IDOK, IDYES, IDOK};
  bool disabledAtCountBox = false, fixOnAtFixQuestion = false;
  std::string statusAtFixQuestion;
  std::vector<std::string> quarantinedBeforeFix;
  // Runs while a box is open. The disabled window, the status text and the buttons have to be
  // noted here, because the fix that follows in the same click may change them.
  ui.whileShown = [&](const ui::ShownMessage& shown) {
    if (shown.caption == "Information" && shown.text == CountBox(2)) {
      disabledAtCountBox = !IsWindowEnabled(form().hwnd());
    }
    if (shown.text == kFixQuestion) {
      statusAtFixQuestion = form().sb1.PanelText(0);
      fixOnAtFixQuestion = form().Button2.Enabled() && form().xpButton5.Enabled() && form().Button1.Enabled() &&
                           !form().Button3.Enabled() && form().Button6.Visible();
      // Read before the question is answered, so it shows that the copies were complete before the
      // fix could delete a file.
      quarantinedBeforeFix = QuarantinedPaths();
    }
  };
  // The single click carries the whole sequence, from the first question to the fix's closing box.
  Click(form().xpButton5);

  ASSERT_EQ(ui.messages.size(), 4u);
  EXPECT_EQ(ui.messages[0].caption, "Question");
  EXPECT_EQ(ui.messages[0].text, kAddQuestion);
  EXPECT_EQ(ui.messages[0].buttons(), static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_EQ(ui.messages[1].caption, "Information");
  EXPECT_EQ(ui.messages[1].text, CountBox(2));
  EXPECT_EQ(ui.messages[1].icon(), static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(ui.messages[2].caption, "Question");
  EXPECT_EQ(ui.messages[2].text, kFixQuestion);
  EXPECT_EQ(ui.messages[3].text, "3 alerts have been cleaned!");
  for (const ui::ShownMessage& shown : ui.messages) EXPECT_TRUE(shown.onTop()) << shown.text;
  EXPECT_TRUE(disabledAtCountBox);
  EXPECT_TRUE(fixOnAtFixQuestion);
  EXPECT_EQ(statusAtFixQuestion, "Process finished.");

  // The copies were taken before the fix deleted the files, and they stay.
  EXPECT_EQ(quarantinedBeforeFix, (std::vector<std::string>{ticked, inner}));
  EXPECT_EQ(QuarantinedPaths(), (std::vector<std::string>{ticked, inner}));
  EXPECT_FALSE(Exists(ticked));
  EXPECT_FALSE(Exists(inner));
  EXPECT_FALSE(Exists(nest));
  EXPECT_TRUE(Exists(spared));

  const std::vector<std::string> memo = WithoutTimes(form().Memo2.Lines());
  // The last three of the twelve lines belong to the fix and show that it starts directly after
  // the quarantine's closing lines.
  const std::vector<std::string> quarantineLines(memo.begin(), memo.begin() + 12);
  EXPECT_EQ(quarantineLines, (std::vector<std::string>{
                                 "T: Scanning, please wait...",
                                 "",
                                 "T: Adding alerts to Quarantine, please wait...",
                                 "T: Add in Quarantine Demo.Ticked",
                                 "T: File added " + ticked,
                                 "T: Add in Quarantine Demo.Nest",
                                 "T: File added " + inner,
                                 "T Current process finished!",
                                 "T To Fix tasks click on Fix button!",
                                 "",
                                 "T: Cleaning please wait...",
                                 "T: Cleaning Demo.Ticked",
                             }));
  // Every line but the scan's went to the program's scan log too.
  EXPECT_EQ(shared.scanLog.size() + 1, form().Memo2.Lines().size());
}

// Alerts whose files cannot be kept: a file stands where the quarantine folder
// belongs, so the folder cannot be made.
class UnkeptFilesTest : public QuarantineMainWindowTest {
 protected:
  void SetUp() override {
    // Has to come first: it opens the windows, and AddAlert below puts rows into the form's list.
    QuarantineMainWindowTest::SetUp();
    AddAlert(first, "Demo.First", true);
    AddAlert(second, "Demo.Second", true);
    AddAlert(nest, "Demo.Nest", true, &TFileList::IsFolder);
    AddAlert(inner, "Demo.Nest", false, &TFileList::InFolder);
    ScanEnded();
    WriteWholeFile(shared.programFolder + "Quarantine", "not a folder");
    // Notes the ticks of all rows as they stand when the fix question is open. A later fix
    // question would append to the same vector, so a test that clicks again has to compare it
    // beforehand.
    ui.whileShown = [&](const ui::ShownMessage& shown) {
      if (shown.text != kFixQuestion) return;
      for (int row = 0; row < form().List1.Count(); ++row) tickedAtFixQuestion.push_back(form().List1.Checked(row));
    };
  }

  // planted is a member of the base class and so already exists when these are initialised. The
  // files are in place before SetUp records their alerts.
  const std::string first = planted.Plant("first.exe");
  const std::string second = planted.Plant("second.exe");
  const std::string nest = planted.MakeFolder("nest");
  const std::string inner = planted.Plant("nest\\inner.dll");
  std::vector<bool> tickedAtFixQuestion;
};

TEST_F(UnkeptFilesTest, TheirRowsAreUntickedBeforeTheFixQuestionAndTheBoxSaysWhy) {
  ui.answers = {IDYES, IDOK, IDYES, IDOK};
  Click(form().xpButton5);

  ASSERT_EQ(ui.messages.size(), 4u);
  // The three are first.exe, second.exe and inner.dll. The folder's own alert is not counted, as a
  // folder is not copied itself.
  EXPECT_EQ(ui.messages[1].text,
            "0 alerts have been added to quarantine!\r\r3 alerts could not be added to quarantine and were unticked: "
            "The quarantine folder or its index cannot be written!\r\rNote:\rTo Clean reported tasks please click on "
            "Fix Button");
  EXPECT_EQ(ui.messages[2].text, kFixQuestion);
  // Row 2, the folder, stays ticked although its file was not kept. Sparing inner.dll can
  // therefore not depend on a tick.
  EXPECT_EQ(tickedAtFixQuestion, (std::vector<bool>{false, false, true}));
  // Yes to the fix spared every file without a copy, the folder's file too,
  // which has no row to untick.
  EXPECT_TRUE(Exists(first));
  EXPECT_TRUE(Exists(second));
  EXPECT_TRUE(Exists(inner));
  const std::vector<std::string> memo = WithoutTimes(form().Memo2.Lines());
  for (const std::string& file : {first, second, inner}) {
    EXPECT_EQ(std::count(memo.begin(), memo.end(), "T: The quarantine folder or its index cannot be written! " + file), 1)
        << file;
  }
  EXPECT_EQ(std::count_if(memo.begin(), memo.end(),
                          [](const std::string& line) { return line.find("Cannot add file") != std::string::npos; }),
            0);
}

// Sparing files without a copy holds for the fix that follows the quarantine. Answering No there
// leaves the files and the list as they are, and the fix button then goes by the ticks alone.
TEST_F(UnkeptFilesTest, TheUserCanTickThemAgainAndFixKnowingly) {
  ui.answers = {IDYES, IDOK, IDNO};
  Click(form().xpButton5);
  ASSERT_EQ(tickedAtFixQuestion, (std::vector<bool>{false, false, true}));

  // Only first.exe is ticked again; second.exe stays unticked and has to survive the fix.
  form().List1.SetChecked(0, true);
  // Fresh answers for the second click: Yes to the fix and OK to its box.
  ui.answers = {IDYES, IDOK};
  Click(form().Button2);
  EXPECT_FALSE(Exists(first));
  EXPECT_TRUE(Exists(second));
  // Pressed by hand, the fix cleans the files without a row as always.
  EXPECT_FALSE(Exists(inner));
}

TEST_F(QuarantineMainWindowTest, NothingTickedGivesZeroAndTheFixQuestionStillFollows) {
  const std::string spared = planted.Plant("spared.exe");
  AddAlert(spared, "Demo.Spared", true);
  form().List1.SetChecked(0, false);
  ScanEnded();

  ui.answers = {IDYES, IDOK, IDNO};
  Click(form().xpButton5);

  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text, kAddQuestion);
  EXPECT_EQ(ui.messages[1].text, CountBox(0));
  EXPECT_EQ(ui.messages[2].text, kFixQuestion);
  EXPECT_TRUE(QuarantinedPaths().empty());
  EXPECT_TRUE(Exists(spared));
  EXPECT_EQ(form().sb1.PanelText(0), "Process finished.");
  EXPECT_TRUE(form().Button2.Enabled());
  EXPECT_TRUE(form().xpButton5.Enabled());
  // The complete memo: no file is announced, and the No to the fix question adds no line either.
  EXPECT_EQ(WithoutTimes(form().Memo2.Lines()),
            (std::vector<std::string>{"T: Scanning, please wait...", "", "T: Adding alerts to Quarantine, please wait...",
                                      "T Current process finished!", "T To Fix tasks click on Fix button!"}));
}

TEST_F(QuarantineMainWindowTest, NoToTheQuestionChangesNothing) {
  const std::string ticked = planted.Plant("ticked.exe");
  AddAlert(ticked, "Demo.Ticked", true);
  ScanEnded();

  ui.answers = {IDNO};
  Click(form().xpButton5);

  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kAddQuestion);
  // The one line is the one ScanEnded wrote; not even the heading of the quarantine was added.
  EXPECT_EQ(form().Memo2.Lines().size(), 1u);
  EXPECT_TRUE(QuarantinedPaths().empty());
  // Stronger than an empty index: the quarantine folder itself has not been created.
  EXPECT_FALSE(Exists(shared.quarantine.QuarantineFolder()));
  EXPECT_TRUE(Exists(ticked));
}

}  // namespace
}  // namespace norvane::testing
