// The Quarantine Manager's restore and remove over a store of the test's own:
// which rows are acted on, from which entry, in what order the window hears of
// it, and what the summary says. Native, so it runs under the sanitizers; the
// window's Wine tests use a real store.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "quarantine/quarantine_actions.h"

namespace norvane::testing {
namespace {

class FakeActionStore : public QuarantineActionStore {
 public:
  // What restoring or removing a path answers: Restored and true unless listed.
  std::map<std::string, RestoreResult> restoreResults;
  std::set<std::string> notRemovable;
  // "restore path -> folder" and "remove path", in order.
  std::vector<std::string> calls;

  RestoreResult RestoreFromQuarantine(const std::string& originalPath, const std::string& destinationFolder) override {
    calls.push_back("restore " + originalPath + " -> " + destinationFolder);
    const auto it = restoreResults.find(originalPath);
    return it == restoreResults.end() ? RestoreResult::Restored : it->second;
  }
  bool RemoveFromQuarantine(const std::string& originalPath) override {
    calls.push_back("remove " + originalPath);
    return !notRemovable.count(originalPath);
  }
};

// A list of rowCount rows, the ticked ones given.
class RecordingActionSink : public QuarantineActionSink {
 public:
  int rowCount = 0;
  std::set<int> ticked;
  // "row 0 text", "status text", "info title|text", "error title|text", in order.
  std::vector<std::string> events;
  std::map<int, std::string> rows;

  bool IsRowTicked(int row) override { return row < rowCount && ticked.count(row); }
  void SetRowText(int row, const std::string& text) override {
    rows[row] = text;
    events.push_back("row " + std::to_string(row) + " " + text);
  }
  void StatusText(const std::string& text) override { events.push_back("status " + text); }
  void ShowInformation(const std::string& text, const std::string& title) override {
    events.push_back("info " + title + "|" + text);
  }
  void ShowError(const std::string& text, const std::string& title) override {
    events.push_back("error " + title + "|" + text);
  }
};

class QuarantineActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    texts.AssignDefaults();
    sink.rowCount = static_cast<int>(paths.size());
  }
  QuarantineActions Actions() { return QuarantineActions(texts, store, sink); }

  const std::vector<std::string> paths{"C:\\a\\one.exe", "C:\\b\\two.exe", "C:\\c\\three.exe"};
  MessageTexts texts;
  FakeActionStore store;
  RecordingActionSink sink;
};

TEST_F(QuarantineActionsTest, RestoreWorksOnTickedRowsTopDownEachIntoItsOwnFolder) {
  sink.ticked = {0, 2};
  Actions().RestoreTicked(paths);
  EXPECT_EQ(store.calls, (std::vector<std::string>{"restore C:\\a\\one.exe -> C:\\a\\",
                                                   "restore C:\\c\\three.exe -> C:\\c\\"}));
  EXPECT_EQ(sink.events, (std::vector<std::string>{
                             "row 0 Restoring...", "status Restoring C:\\a\\one.exe", "row 0 File restored...",
                             "row 2 Restoring...", "status Restoring C:\\c\\three.exe", "row 2 File restored...",
                             "info Information|Selected tasks have been restored!"}));
}

// A failed restore leaves its entry in the index; the next row is still
// restored from its own path, and the summary counts the files not back.
TEST_F(QuarantineActionsTest, RestoreOutcomesGiveRowTextsReasonsAndTheSummary) {
  const struct {
    RestoreResult first;
    const char* firstRow;
    const char* status;   // the last status text; empty: the second row's progress stays
    const char* summary;
  } cases[] = {
      {RestoreResult::Restored, "File restored...", "", "info Information|Selected tasks have been restored!"},
      {RestoreResult::RestoredCopyKept, "File restored...",
       "File restored, but its coded copy could not be deleted and stays listed: C:\\a\\one.exe",
       "info Information|Selected tasks have been restored!"},
      {RestoreResult::IndexNotSaved, "File restored...",
       "File restored, but Quarantine.info could not be written: C:\\a\\one.exe",
       "info Information|Selected tasks have been restored!"},
      {RestoreResult::StoredCopyMissing, "Cannot restore file!", "Its coded copy is missing: C:\\a\\one.exe",
       "error Error|1 of the selected tasks could not be restored!"},
      {RestoreResult::CannotWriteTarget, "Cannot restore file!", "Cannot write to the file's folder: C:\\a\\one.exe",
       "error Error|1 of the selected tasks could not be restored!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstRow + std::string(" / ") + c.status);
    store = {};
    sink.events.clear();
    sink.ticked = {0, 1};
    store.restoreResults["C:\\a\\one.exe"] = c.first;
    Actions().RestoreTicked(paths);
    EXPECT_EQ(store.calls.back(), "restore C:\\b\\two.exe -> C:\\b\\");
    EXPECT_EQ(sink.rows[0], c.firstRow);
    EXPECT_EQ(sink.rows[1], "File restored...");
    ASSERT_GE(sink.events.size(), 2u);
    EXPECT_EQ(sink.events.back(), c.summary);
    const std::string lastStatus = sink.events[sink.events.size() - 2];
    EXPECT_EQ(lastStatus, *c.status ? "status " + std::string(c.status) : "row 1 File restored...");
  }
}

TEST_F(QuarantineActionsTest, EveryFailureIsNamedOnTheStatusBarAndCounted) {
  sink.ticked = {0, 1, 2};
  store.restoreResults["C:\\a\\one.exe"] = RestoreResult::NotInQuarantine;
  store.restoreResults["C:\\c\\three.exe"] = RestoreResult::Md5Mismatch;
  Actions().RestoreTicked(paths);
  ASSERT_GE(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[sink.events.size() - 2],
            "status No longer in the quarantine: C:\\a\\one.exe; The decoded copy does not match its MD5 (damaged, "
            "or coded with another password); nothing written: C:\\c\\three.exe");
  EXPECT_EQ(sink.events.back(), "error Error|2 of the selected tasks could not be restored!");
}

TEST_F(QuarantineActionsTest, RemoveWorksOnTickedRowsAndAlwaysEndsWithTheSummary) {
  sink.ticked = {1, 2};
  store.notRemovable = {"C:\\c\\three.exe"};
  Actions().RemoveTicked(paths);
  EXPECT_EQ(store.calls, (std::vector<std::string>{"remove C:\\b\\two.exe", "remove C:\\c\\three.exe"}));
  EXPECT_EQ(sink.events, (std::vector<std::string>{
                             "row 1 Deleting", "status Deleting C:\\b\\two.exe", "row 1 Task removed!",
                             "row 2 Deleting", "status Deleting C:\\c\\three.exe", "row 2 Cannot remove task!",
                             "info Information|Selected tasks have been removed!"}));
}

// Nothing ticked, or rows the list no longer has (an entry list longer than the
// list view): only the summary.
TEST_F(QuarantineActionsTest, WithoutTickedRowsOnlyTheSummaryIsShown) {
  sink.ticked = {0, 1, 2};
  sink.rowCount = 0;
  Actions().RestoreTicked(paths);
  Actions().RemoveTicked(paths);
  EXPECT_TRUE(store.calls.empty());
  EXPECT_EQ(sink.events, (std::vector<std::string>{"info Information|Selected tasks have been restored!",
                                                   "info Information|Selected tasks have been removed!"}));
}

}  // namespace
}  // namespace norvane::testing
