// nvscan --update against the loopback server of with_update_server.sh: a copy of
// nvscan.exe in a program folder of its own, whose norvane.ini names one tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "planted_machine.h"
#include "platform/program_folder.h"
#include "update_server_fixture.h"

namespace norvane::testing {
namespace {

namespace fs = std::filesystem;

// Runs the real nvscan.exe in a scratch program folder, so the settings, key and database it finds
// next to itself are the test's own. Update() writes the settings and starts the program; the
// tests then compare its output and files.dat.
class NvscanUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    RequireServer();
    // The folder name is fixed, so remains of an interrupted run are removed first; copy_file
    // fails if its target already exists.
    RemoveTree(folder_);
    fs::create_directories(folder_ + "scratch");
    fs::copy_file(ProgramFolder() + "nvscan.exe", folder_ + "nvscan.exe");
    fs::copy_file(WorkFile("maker.der"), folder_ + "maker.der");
    // The packed bytes are kept in local_ to restore files.dat between cases and to prove later
    // that it was not touched.
    local_ = PackedFixture("local.txt");
    WriteFileBytes(folder_ + "files.dat", local_);
  }
  // Not fs::remove_all: under Wine a captured output file can stay listed while
  // another process still holds it, and remove_all then retries it for ever.
  void TearDown() override { RemoveTree(folder_); }
  // Returns the exit code of one run. The settings are rewritten for the given server, and both
  // captured texts are emptied so that the checks see this run alone.
  int Update(const std::string& server) {
    WriteWholeFile(folder_ + "norvane.ini",
                   "[Settings]\r\nUpdateServer=" + server + "\r\nUpdateKeyFile=maker.der\r\n");
    out.clear();
    err.clear();
    return RunProgramCapturing(folder_ + "nvscan.exe", "--update", folder_ + "scratch\\", out, err);
  }
  // Reads files.dat back through the normal loader, so the result is the decoded text and not the
  // packed bytes.
  std::string Saved() const {
    DatabaseStream saved;
    LoadDataFile(saved, folder_ + "files.dat");
    return saved.Text();
  }

  // Ends in a backslash because file names are appended to it directly.
  std::string folder_ = (fs::temp_directory_path() / "nvscan_update\\").string();
  std::vector<std::uint8_t> local_;
  std::string out, err;
};

TEST_F(NvscanUpdate, BringsTheDatabaseUpToDate) {
  // "partial" can be updated from parts alone. In "gap" and "badpart" part 14 is unusable, so the
  // run falls back to the full database and still counts as a success.
  const struct {
    const char* tree;
    const char* line;   // the start of the one line printed
    bool fullDatabase;  // files.dat afterwards holds the full database, else the parts
  } cases[] = {
      {"partial", "database updated: 15.12.2026 Norvane Pro DB, Upd 15 (parts 13 to 15)", false},
      {"full", "database updated: 15.12.2026 Norvane Pro DB, Upd 15 (the full database)", true},
      {"gap", "database updated: 15.12.2026 Norvane Pro DB, Upd 15 (the full database; part 14 could not be used", true},
      {"badpart", "database updated: 15.12.2026 Norvane Pro DB, Upd 15 (the full database; part 14 could not be used",
       true},
  };
  for (const auto& c : cases) {
    // Puts the old database back; otherwise the second case would start from the Upd 15 that the
    // first one saved.
    WriteFileBytes(folder_ + "files.dat", local_);
    EXPECT_EQ(Update(ServerFor(c.tree)), 0) << c.tree << ": " << err;
    // rfind with position 0 tests for a prefix, which leaves the reason after "could not be used"
    // open.
    EXPECT_EQ(out.rfind(c.line, 0), 0u) << c.tree << ": " << out;
    const std::string saved = Saved();
    // Both routes must deliver the newest entry, while "Full.Only" exists just in the full
    // database and so tells which route was taken.
    EXPECT_NE(saved.find("Part15.Threat"), std::string::npos) << c.tree;
    EXPECT_EQ(saved.find("Full.Only") != std::string::npos, c.fullDatabase) << c.tree;
    // The downloaded list, the databases and their signatures are working files, and none may
    // remain after a success.
    for (const char* name : {"list.htm", "filess.dat", "Upd.dat", "filess.dat.sig", "Upd.dat.sig"})
      EXPECT_FALSE(fs::exists(folder_ + name)) << c.tree << " " << name;
  }
}

TEST_F(NvscanUpdate, CurrentAndNewerDatabasesStayAsTheyAre) {
  // Having nothing to do is a success: the exit code is 0 for an equal and for an older server
  // database, and only the message differs.
  EXPECT_EQ(Update(ServerFor("current")), 0);
  EXPECT_EQ(out, "the database is up to date: 16.11.2026 Norvane Pro DB, Upd 12\r\n");
  EXPECT_EQ(Update(ServerFor("older")), 0);
  EXPECT_EQ(out, "the database is newer than the server's: 16.11.2026 Norvane Pro DB, Upd 12\r\n");
  // One comparison after both runs is enough, as a change made by either would still show. It
  // compares packed bytes, so re-saving the same text in another packing would fail too.
  EXPECT_EQ(ReadFileBytes(folder_ + "files.dat"), local_);
}

// The cases run from bad settings through an unreachable server and a bad list to files that
// cannot be used. All must give exit code 2, a reason on stderr and nothing on stdout.
TEST_F(NvscanUpdate, AnythingThatFailsKeepsTheOldDatabase) {
  const struct {
    std::string server;
    const char* error;   // a part of the reason on stderr
  } cases[] = {
      {"", "UpdateServer in norvane.ini is empty"},
      {"http://127.0.0.1:9", "cannot fetch the update list"},
      {ServerFor("no-such-tree"), "cannot fetch the update list: the server answered 404"},
      {ServerFor("invalid"), "the update list is not valid"},
      {ServerFor("upgrade_and_db"), "the program must be upgraded first"},
      {ServerFor("badsig"), "its signature does not match the maker's key; the old database is kept"},
      {ServerFor("unsigned"), "no signature"},
      {ServerFor("cut"), "the old database is kept"},
      {ServerFor("portal"), "the old database is kept"},
      {ServerFor("tiny"), "under 100 bytes"},
  };
  // files.dat is not restored between these cases, so if one changes it, the cases after it fail
  // as well; look at the first failure.
  for (const auto& c : cases) {
    EXPECT_EQ(Update(c.server), 2) << c.server;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.server << ": " << err;
    EXPECT_EQ(out, "") << c.server;
    EXPECT_EQ(ReadFileBytes(folder_ + "files.dat"), local_) << c.server;
    // A rejected download must not stay beside the database it was meant to replace.
    EXPECT_FALSE(fs::exists(folder_ + "filess.dat")) << c.server;
  }
}

}  // namespace
}  // namespace norvane::testing
