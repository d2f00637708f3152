// The update check driven through the main window's "Update" button against the
// loopback server of with_update_server.sh, one published tree per case.
#include <gtest/gtest.h>

#include <filesystem>

#include "../app/window_fixture.h"
#include "base/message_slots.h"
#include "database/data_file.h"
#include "ui/message_pump.h"
#include "update/log_upload.h"
#include "update/log_upload_form.h"
#include "update/upgrading_window.h"
#include "update_server_fixture.h"

namespace norvane::testing {
namespace {

namespace fs = std::filesystem;

// This must equal the header in the fixture local.txt, which SetUp checks. Its serial 12 against
// the 15 of kNewHeader makes 13, 14 and 15 the missing parts.
const std::string kLocalHeader = "16.11.2026 Norvane Pro DB, Upd 12";
const std::string kNewHeader = "15.12.2026 Norvane Pro DB, Upd 15";

// Runs the real windows on a folder with a known database of serial 12. The ui object records
// message boxes in ui.messages and replies to questions from ui.answers, so a test sets its
// answers before calling Update, which asks within the call. Afterwards it compares the outcome,
// the boxes, the file on disk and the database in memory.
class UpdateWindow : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    RequireServer();
    localDatabase = PackedFixture("local.txt");
    // The file has to be there before OpenWindows, which loads the database from it. The assertion
    // on the header confirms that the load worked.
    WriteFileBytes(folder.Folder() + "files.dat", localDatabase);
    OpenWindows();
    ASSERT_EQ(ReadDbHeader(shared.database, "none"), kLocalHeader);
    // The trees are signed with the key made for this run, so the program is pointed to that key
    // before the first check.
    shared.settings.updateKeyFile = WorkFile("maker.der");
    form().Show();
  }
  // Presses "Update" with the server serving tree; returns once the check is handled.
  void Update(const std::string& tree) {
    shared.settings.updateServer = ServerFor(tree);
    form().Button7Click();
  }
  ProgramActions& actions() { return windows->actions; }
  bool Exists(const std::string& name) const { return fs::exists(folder.Folder() + name); }
  std::vector<std::uint8_t> FilesDat() const { return ReadFileBytes(folder.Folder() + "files.dat"); }
  // Reads the file back from disk, so it shows what was really saved and not what the program
  // holds in memory.
  std::string SavedText() const {
    DatabaseStream saved;
    LoadDataFile(saved, folder.Folder() + "files.dat");
    return saved.Text();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const auto& m : ui.messages) captions.push_back(m.caption);
    return captions;
  }
  bool Shown(const std::string& start) const {
    for (const auto& m : ui.messages)
      if (m.text.rfind(start, 0) == 0) return true;
    return false;
  }
  void ExpectNoDownloadLeftovers() {
    for (const char* name : {"list.htm", "filess.dat", "filess.dat.sig", "Upd.dat", "Upd.dat.sig"})
      EXPECT_FALSE(Exists(name)) << name;
  }

  std::vector<std::uint8_t> localDatabase;
};

TEST_F(UpdateWindow, AnUpToDateListAsksNothing) {
  Update("current");
  EXPECT_EQ(actions().UpdateOutcome(), UpdateCheckOutcome::UpToDate);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Your version is already upgraded!");
  EXPECT_EQ(FilesDat(), localDatabase);
  ExpectNoDownloadLeftovers();
}

TEST_F(UpdateWindow, AListThatIsNotOneIsAConnectionError) {
  for (const char* tree : {"invalid", "empty"}) {
    // The boxes pile up over the rounds, so they are cleared for the count below to concern this
    // tree alone.
    ui.messages.clear();
    Update(tree);
    EXPECT_EQ(actions().UpdateOutcome(), UpdateCheckOutcome::ListNotValid) << tree;
    ASSERT_EQ(ui.messages.size(), 1u) << tree;
    EXPECT_EQ(ui.messages[0].caption, "Connection error");
    EXPECT_FALSE(Exists("list.htm")) << tree;
  }
}

TEST_F(UpdateWindow, NoServerShowsNothingAndKeepsTheLastOutcome) {
  shared.settings.updateServer = "http://127.0.0.1:9";   // nothing listens there
  form().Button7Click();
  EXPECT_EQ(actions().UpdateOutcome(), UpdateCheckOutcome::None);
  EXPECT_TRUE(ui.messages.empty());
  // A successful check first sets an outcome other than None, so the failed check after it has
  // something to leave unchanged.
  Update("current");
  ui.messages.clear();
  shared.settings.updateServer = ServerFor("no-such-tree");   // the server answers 404
  // The check is called directly and not through the button, because the button would show a box
  // for the outcome kept from the last check.
  actions().StartUpdateCheck();
  EXPECT_EQ(actions().UpdateOutcome(), UpdateCheckOutcome::UpToDate);
  EXPECT_TRUE(ui.messages.empty()) << "the check itself shows nothing";
  EXPECT_FALSE(Exists("list.htm"));
}

TEST_F(UpdateWindow, AnEmptyServerSettingTurnsChecksOff) {
  Update("current");
  ui.messages.clear();
  shared.settings.updateServer.clear();
  // The button and the timer are both tried. The button still shows the box for the earlier
  // outcome, the timer adds none, and so exactly one caption is left.
  form().Button7Click();
  form().Timer3Timer();
  EXPECT_EQ(actions().UpdateOutcome(), UpdateCheckOutcome::UpToDate) << "no check ran";
  EXPECT_EQ(Captions(), std::vector<std::string>{"Information"}) << "only the last outcome's box";
}

TEST_F(UpdateWindow, ThePartialSeriesMergesThirteenFourteenAndFifteen) {
  ui.answers = {IDYES};
  Update("partial");
  EXPECT_EQ(actions().UpdateOutcome(), UpdateCheckOutcome::UpdateOffered);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text,
            "Your database is out of date, do you wan\x92\x92t to upgrade it?\rDownload database updating " + kNewHeader);
  EXPECT_EQ(ui.messages[1].text, "Database updated last update date is " + kNewHeader);
  EXPECT_EQ(ui.messages[1].caption, "Norvane Pro Info");

  const std::string saved = SavedText();
  // The new header has to be the first line of the saved text, since later checks take the local
  // serial from it.
  EXPECT_EQ(saved.rfind(kNewHeader + "\r\n", 0), 0u);
  const auto at = [&](const char* name) { return saved.find(name); };
  // The positions must rise from the old entries through parts 13, 14 and 15, which shows that the
  // parts were merged in the order of their serials.
  EXPECT_LT(at("Old.Threat"), at("Part13.Second"));
  EXPECT_LT(at("Part13.Second"), at("Part14.Second"));
  EXPECT_LT(at("Part14.Second"), at("Part15.Second"));
  EXPECT_EQ(at("Full.Only"), std::string::npos) << "parts, not the full database";
  // The database in memory must match the file, so that a scan uses the new entries without a
  // restart.
  EXPECT_EQ(shared.database.Text(), saved);
  EXPECT_EQ(form().Label2.Caption(), "Database updated, database date: " + kNewHeader);
  EXPECT_TRUE(form().Button4.Enabled() && form().Button7.Enabled());
  ExpectNoDownloadLeftovers();
}

TEST_F(UpdateWindow, AnOldestSerialAboveOursFetchesTheFullDatabase) {
  ui.answers = {IDYES};
  Update("full");
  // "Full.Only" is the entry that tells the full database from the parts. The test of the partial
  // series expects it to be absent.
  EXPECT_NE(SavedText().find("Full.Only"), std::string::npos);
  EXPECT_TRUE(Shown("Database updated last update date is " + kNewHeader));
  EXPECT_EQ(ReadDbHeader(shared.database, ""), kNewHeader);
  ExpectNoDownloadLeftovers();
}

TEST_F(UpdateWindow, APartThatCannotBeUsedStopsTheSeriesForTheFullDatabase) {
  for (const char* tree : {"gap", "badpart"}) {
    // A successful round leaves serial 15 both on disk and in memory. Without resetting both, the
    // second tree would meet an up-to-date database and fetch nothing.
    WriteFileBytes(folder.Folder() + "files.dat", localDatabase);
    LoadDataFile(shared.database, folder.Folder() + "files.dat");
    ui.messages.clear();
    ui.answers = {IDYES};
    Update(tree);
    EXPECT_NE(SavedText().find("Full.Only"), std::string::npos) << tree << ": no database with a gap is saved";
    EXPECT_FALSE(Shown("Cannot update database")) << tree;
    EXPECT_TRUE(Shown("Database updated last update date is " + kNewHeader)) << tree;
    ExpectNoDownloadLeftovers();
  }
}

// Each tree spoils the full download in its own way, and the result must be the same: the
// question, one error box, and the old database on disk and in memory. Nothing is reset between
// rounds, because a round that passes leaves the database as it was.
TEST_F(UpdateWindow, ABadFullDownloadNeverReplacesTheDatabase) {
  for (const char* tree : {"badsig", "unsigned", "cut", "portal"}) {
    ui.messages.clear();
    ui.answers = {IDYES};
    Update(tree);
    EXPECT_EQ(FilesDat(), localDatabase) << tree;
    EXPECT_EQ(ReadDbHeader(shared.database, ""), kLocalHeader) << tree;
    ASSERT_EQ(ui.messages.size(), 2u) << tree;
    EXPECT_EQ(ui.messages[1].text, "Cannot update database, check your internet connection or retry later!");
    EXPECT_EQ(ui.messages[1].icon(), static_cast<UINT>(MB_ICONERROR));
    // The label has to return to the date of the old database, and the buttons have to work again
    // so that the user can retry.
    EXPECT_EQ(form().Label2.Caption(), "Last Update: " + kLocalHeader) << tree;
    EXPECT_TRUE(form().Button4.Enabled() && form().Button7.Enabled()) << tree;
    ExpectNoDownloadLeftovers();
  }
}

TEST_F(UpdateWindow, UnsignedDatabasesOnlyWhenTheSettingAllowsThem) {
  // The same tree is refused in the test above, so the setting alone makes the difference here.
  shared.settings.allowUnsignedDatabases = true;
  ui.answers = {IDYES};
  Update("unsigned");
  EXPECT_NE(SavedText().find("Full.Only"), std::string::npos);
}

TEST_F(UpdateWindow, ADownloadOfNinetyNineBytesIsIgnored) {
  ui.answers = {IDYES};
  Update("tiny");
  EXPECT_EQ(FilesDat(), localDatabase);
  // Unlike a bad signature, a download this small brings neither an error box nor a success box.
  EXPECT_EQ(ui.messages.size(), 1u) << "the question only";
  EXPECT_TRUE(form().Button4.Enabled() && form().Button7.Enabled());
  ExpectNoDownloadLeftovers();
}

// With a newer database here than on the server, the partial series is chosen but holds no parts.
// Even after Yes nothing is fetched and the question stays the only box.
TEST_F(UpdateWindow, AnOlderListIsAskedAboutAndFetchesNothing) {
  ui.answers = {IDYES};
  Update("older");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(FilesDat(), localDatabase);
  EXPECT_TRUE(form().Button4.Enabled() && form().Button7.Enabled());
}

TEST_F(UpdateWindow, DecliningTheUpgradeLeavesTheDatabaseToo) {
  ui.answers = {IDNO};
  Update("upgrade_and_db");
  // The second box only informs. Declining the program upgrade also ends the database update,
  // which is not offered as a separate question.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, std::string("Your program version is out of date, do you want to upgrade it?\r"
                                             "Your version is ") +
                                     ProgramVersionText + "\rNew version is Norvane Pro v8");
  EXPECT_EQ(ui.messages[1].text, "Cannot upgrade database until Norvane Pro is not upgraded to latest version!");
  EXPECT_EQ(FilesDat(), localDatabase);
  EXPECT_TRUE(form().Enabled());
  EXPECT_FALSE(windows->form4.Visible());
}

// The offer follows the most recent list, so a list without the permission withdraws what an
// earlier one granted.
TEST_F(UpdateWindow, TheListSetsAndClearsTheLogUploadOffer) {
  Update("sendlog");
  EXPECT_TRUE(shared.scan.sendLogOffer);
  Update("current");
  EXPECT_FALSE(shared.scan.sendLogOffer);
}

// The uploads the server kept, in the order it received them: head and body.
std::vector<std::pair<std::string, std::string>> Uploads() {
  std::vector<std::pair<std::string, std::string>> uploads;
  // The files are numbered from 1 without gaps, so the first missing ".body" marks the end.
  for (int n = 1;; ++n) {
    const std::string base = WorkFile("uploads\\" + std::to_string(n));
    if (!fs::exists(base + ".body")) return uploads;
    const auto head = ReadFileBytes(base + ".head"), body = ReadFileBytes(base + ".body");
    uploads.emplace_back(std::string(head.begin(), head.end()), std::string(body.begin(), body.end()));
  }
}

TEST_F(UpdateWindow, TheLogUploadPostsTheExactFormOnceAndStopsOffering) {
  // The inventory is filled before the summary on purpose: the log must still put the summary
  // lines first, as the expected text below shows.
  shared.inventory.Add("Proc c:\\windows\\explorer.exe[0123456789abcdef0123456789abcdef][1032]");
  shared.inventory.Add("RegRun c:\\tools\\agent.exe[fedcba9876543210fedcba9876543210][77]");
  shared.scan.summary.Add("!Infected bad.exe=;c:\\temp\\;Trojan.Test;00112233445566778899aabbccddeeff;4096;");
  Update("sendlog");
  ASSERT_TRUE(shared.scan.sendLogOffer);
  ui.messages.clear();
  // The server keeps uploads from other tests too, so only the increase over this count is
  // compared.
  const auto before = Uploads().size();

  actions().Scanner().uploadLog();   // as the scan calls it after Yes

  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Log file successfully sent, Thank you!");
  EXPECT_EQ(ui.messages[0].caption, "Information");
  EXPECT_EQ(form().sb1.PanelText(0), "Log sent...");
  EXPECT_FALSE(shared.scan.sendLogOffer);

  const std::string sent =
      "!Infected bad.exe=;c:\\temp\\;Trojan.Test;00112233445566778899aabbccddeeff;4096;\r\n"
      "Proc c:\\windows\\explorer.exe[0123456789abcdef0123456789abcdef][1032]\r\n"
      "RegRun c:\\tools\\agent.exe[fedcba9876543210fedcba9876543210][77]\r\n";
  // The program also leaves the text in SendLog.txt, which makes it possible to compare the plain
  // log apart from its Base64 form in the upload.
  const auto file = ReadFileBytes(folder.Folder() + "SendLog.txt");
  EXPECT_EQ(std::string(file.begin(), file.end()), sent);

  const auto uploads = Uploads();
  ASSERT_EQ(uploads.size(), before + 1);
  const auto& [head, body] = uploads.back();
  EXPECT_EQ(head.rfind("POST /sendlog/uploads.php HTTP/1.0\n", 0), 0u) << head;
  EXPECT_NE(head.find("Content-Type: multipart/form-data; boundary=-----------------------------7cf87224d2020a\n"),
            std::string::npos) << head;
  // "filename": the prefix, the user's name, one to four digits, ".txt", nothing between.
  const std::string namePrefix = "name=\"filename\"\r\n\r\n";
  const auto nameAt = body.find(namePrefix);
  ASSERT_NE(nameAt, std::string::npos) << body;
  const auto valueAt = nameAt + namePrefix.size();
  // The value runs from behind the prefix to the next line end. It contains random digits, so it
  // is read from the body and used again to build the expected body.
  const std::string fileName = body.substr(valueAt, body.find("\r\n", valueAt) - valueAt);
  const std::string expectedStart = "uploads/" + LoggedOnUserName();
  // This has to stop the test on a mismatch, because the cuts below rely on the name being at
  // least as long as the expected start.
  ASSERT_EQ(fileName.rfind(expectedStart, 0), 0u) << fileName;
  // Takes away the start and the 4 characters of ".txt". For a user "ann", "uploads/ann1234.txt"
  // has 19 characters, and 19 - 11 - 4 leaves the 4 digits "1234".
  const std::string digits = fileName.substr(expectedStart.size(), fileName.size() - expectedStart.size() - 4);
  EXPECT_TRUE(!digits.empty() && digits.size() <= 4 &&
              digits.find_first_not_of("0123456789") == std::string::npos) << fileName;
  EXPECT_EQ(fileName.substr(fileName.size() - 4), ".txt");
  // The whole body as the server read it, the file's Base64 in lines of 64.
  EXPECT_EQ(body, LogUploadBody(fileName, sent));
  // A Base64 line has 64 characters and one carriage return after it, so the second line starts at
  // 65. It must stand between two carriage returns. A line holds 48 bytes of the log, and the log
  // is long enough to fill the second one.
  EXPECT_NE(body.find("\r" + Base64Lines(sent).substr(65, 64) + "\r"), std::string::npos);

  // The offer has stopped: a second call sends nothing and shows nothing.
  actions().Fixer().uploadLog();
  EXPECT_EQ(Uploads().size(), before + 1);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(UpdateWindow, AFailedLogUploadSaysSoAndKeepsOffering) {
  Update("sendlog");
  ASSERT_TRUE(shared.scan.sendLogOffer);
  ui.messages.clear();
  // The address changes only after Update, because the offer has to come from a list that was
  // really read.
  shared.settings.updateServer = "http://127.0.0.1:1";   // nothing listens there
  actions().Fixer().uploadLog();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Cannot send log file!");
  EXPECT_EQ(ui.messages[0].caption, "Error");
  EXPECT_EQ(form().sb1.PanelText(0), "Log error...");
  // The offer stays after a failure, so the upload can be tried again, in contrast to the
  // successful upload above, which ends it.
  EXPECT_TRUE(shared.scan.sendLogOffer);
  EXPECT_TRUE(Exists("SendLog.txt"));
}

// Adds the program upgrade to the fixture. The download goes on after the button click has
// returned, so UpgradeFrom has to keep handling messages until the result is shown.
class ProgramUpgrade : public UpdateWindow {
 protected:
  // Accepts the upgrade and waits for the Upgrading window's download to end.
  void UpgradeFrom(const std::string& tree) {
    // Replaces the real end of the program, which would take the test process with it, and keeps
    // the exit code. It must be set before Update starts the download.
    windows->form4.endProgram = [this](int code) { exitCode = code; };
    ui.answers = {IDYES};
    Update(tree);
    EXPECT_TRUE(windows->form4.Visible());
    EXPECT_FALSE(form().Enabled()) << "the Upgrading window keeps the main window disabled";
    // Waits for the transfer to end and for the second box, since the first box is the question
    // and the second the result. Checking the transfer alone could stop before the result is
    // shown. Each wait lasts up to 50 ms but ends early on input, so 600 rounds limit the whole to
    // roughly 30 seconds.
    for (int i = 0; i < 600 && (windows->form4.Get1.Running() || ui.messages.size() < 2); ++i) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      ui::ProcessMessages();
    }
  }
  // -1 means that the program was not asked to end. A started upgrade sets 1.
  int exitCode = -1;
};

TEST_F(ProgramUpgrade, ASignedUpgradeIsStartedAndTheProgramEnds) {
  UpgradeFrom("upgrade");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "Norvane Pro is upgraded!");
  EXPECT_EQ(ui.messages[1].caption, "Finished");
  ASSERT_EQ(ui.launches.size(), 1u);
  EXPECT_EQ(ui.launches[0].file, folder.Folder() + "remxt.exe");
  EXPECT_EQ(exitCode, 1);
  // The server offers the program as remxt.htm, and the copy on disk must equal it byte for byte
  // under its new name.
  EXPECT_EQ(ReadFileBytes(folder.Folder() + "remxt.exe"), ReadFileBytes(TreeFile("upgrade", "remxt.htm")));
  EXPECT_EQ(windows->form4.pb1.Position(), 100);
  EXPECT_EQ(windows->form4.Label1.Caption(), "New version is Norvane Pro v8");
}

TEST_F(ProgramUpgrade, ATamperedUpgradeIsDeletedAndNeverStarted) {
  UpgradeFrom("tampered");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, shared.texts[message_slots::kUpgradeNotVerified]);
  EXPECT_EQ(ui.messages[1].icon(), static_cast<UINT>(MB_ICONERROR));
  // No launch, an exit code still at -1 and both files gone together show that the refused copy
  // was neither run nor left behind for a later start.
  EXPECT_TRUE(ui.launches.empty());
  EXPECT_EQ(exitCode, -1);
  EXPECT_FALSE(Exists("remxt.exe"));
  EXPECT_FALSE(Exists("remxt.exe.sig"));
  EXPECT_TRUE(form().Enabled()) << "the program runs on";
  EXPECT_FALSE(windows->form4.Visible());
}

TEST_F(ProgramUpgrade, CancellingAsksAndDeletesTheCopy) {
  // Nothing listens at this address, so no real transfer interferes. The test writes the file and
  // reports the progress itself.
  windows->form4.SetUpgradeSource(shared.texts, shared.programFolder, {"http://127.0.0.1:9", {}, false});
  windows->form4.StartProgramDownload("v8");
  WriteFileBytes(folder.Folder() + "remxt.exe", {1, 2, 3});
  // The total comes first and the received bytes second: 1000 of 2000 gives 50 percent.
  windows->form4.Get1Progress(2000, 1000);
  EXPECT_EQ(windows->form4.pb1.Position(), 50);
  EXPECT_EQ(windows->form4.Label2.Caption(), "Downloading 1000/2000 bytes.");
  // The answers are used in order, No for the first click and Yes for the second. Only the second
  // may hide the window, delete the copy and enable the main window again.
  ui.answers = {IDNO, IDYES};
  windows->form4.xpButton1Click();
  EXPECT_TRUE(windows->form4.Visible()) << "No: the transfer goes on";
  EXPECT_TRUE(Exists("remxt.exe"));
  windows->form4.xpButton1Click();
  EXPECT_FALSE(windows->form4.Visible());
  EXPECT_FALSE(Exists("remxt.exe"));
  EXPECT_TRUE(form().Enabled());
  EXPECT_EQ(ui.messages[0].text, "Do you want to abort current process?");
}

// The percentage is rounded down, so 1999 of 2000 stays at 99 and 100 appears only when everything
// has arrived. A total of 0 gives 0 and must not lead to a division.
TEST(UpgradingWindowProgress, PercentOfTheAnnouncedTotal) {
  const struct {
    std::uint64_t total, received;
    int percent;
  } cases[] = {{2000, 1000, 50}, {2000, 1999, 99}, {2000, 2000, 100}, {0, 500, 0}, {3, 1, 33},
               {std::uint64_t{5} << 32, std::uint64_t{1} << 32, 20}};
  for (const auto& c : cases) EXPECT_EQ(ProgressPercent(c.total, c.received), c.percent) << c.total << " " << c.received;
}

}  // namespace
}  // namespace norvane::testing
