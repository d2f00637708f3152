/*
 * Tests the provider that keeps the system tool lists in memory between a machine, which does the
 * real reading and changing, and the views that listen to it. A fake machine records every call as
 * text and can be told to fail, and a subscription records every announcement. Most tests follow
 * one pattern: set what the machine will answer, call the provider, then compare the calls made,
 * the lists now held and the announcements heard. Rows are addressed by index, so the order in
 * which SetUp fills the fake matters to the tests below it.
 */
#include "systools/system_tool_list_provider.h"

#include <gtest/gtest.h>

#include "fake_system_tool_machine.h"

namespace norvane {
namespace {

// One announcement to a listener. For ListChange::Reloaded the expected row is 0, since the whole
// list is meant; for the row changes it is the index of the row concerned.
struct Heard {
  SystemToolList list;
  ListChange change;
  std::size_t row;
  bool operator==(const Heard& o) const { return list == o.list && change == o.change && row == o.row; }
};
// Prints the enums as their numbers, the same numbers that appear in the fake's "load 3" calls and
// "cannot read list 2" errors.
void PrintTo(const Heard& h, std::ostream* out) {
  *out << "list " << static_cast<int>(h.list) << " change " << static_cast<int>(h.change) << " row " << h.row;
}

using Calls = std::vector<std::string>;

class SystemToolListProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_.machine.startupRegistry = {{"tray", "C:\\tray.exe", "HKCU", "c:\\tray.exe", true},
                                     {"parked", "C:\\parked.exe", "HKLM_B", "c:\\parked.exe", false}};
    fake_.machine.startupFolders = {{"agent.lnk", "C:\\agent.exe", "CU", "C:\\Startup\\agent.lnk"}};
    fake_.machine.keyboardFilters = {{"spyflt", "C:\\Windows\\System32\\Drivers\\spyflt.sys"}};
    // Each ini entry is the full line and whether it is active; a leading semicolon goes with
    // false.
    fake_.machine.systemIni = {{"device=c:\\drv\\spy.386", true}, {";load=c:\\old.exe", false}};
    fake_.machine.winIni = {{";run=c:\\tray.exe", false}};
    // The rows cover what the service tests need: 0 is stopped, 1 holds a message instead of
    // service details, and 2 and 3 run the same program, once quoted and once in capitals without
    // quotes. The last text of a full row is the service name that the machine is called with, so
    // row 2 is "agent" in the call log.
    fake_.machine.services = {
        {"Spooler", {"C:\\Windows\\spoolsv.exe", "Stopped", "Automatic", "Spooler"}, false},
        {"Broken", {"Can not open service!"}, false},
        {"Agent", {"\"C:\\Tools\\agent.exe\" -run", "Running", "Manual", "agent"}, true},
        {"Agent helper", {"C:\\TOOLS\\AGENT.EXE -helper", "Running", "Manual", "agenthelp"}, true},
    };
    // Fills the provider from the fake first, then forgets the calls and announcements this
    // caused, so a test sees only its own.
    provider_.Reload();
    fake_.calls.clear();
    heard_.clear();
  }

  FakeSystemToolMachine fake_;
  SystemToolListProvider provider_{fake_};
  std::vector<Heard> heard_;
  // Declared last because its callback writes to heard_: it is destroyed first, while the vector
  // and the provider still exist.
  ListSubscription subscription_ = provider_.Subscribe(
      [this](SystemToolList list, ListChange change, std::size_t row) { heard_.push_back({list, change, row}); });
};

TEST_F(SystemToolListProviderTest, ReloadReadsEveryListAndALostListDoesNotStopTheOthers) {
  fake_.unreadable = {SystemToolList::KeyboardFilters, SystemToolList::Services};
  // Changes the machine after SetUp has read it, so a size of 1 below proves that the list was
  // read again and is not the old one.
  fake_.machine.startupRegistry.pop_back();
  std::vector<std::string> errors;
  provider_.Reload([&](SystemToolList list, const std::string& error) {
    errors.push_back(std::to_string(static_cast<int>(list)) + ": " + error);
  });
  EXPECT_EQ(errors, (std::vector<std::string>{"2: cannot read list 2", "5: cannot read list 5"}));
  const SystemToolLists& lists = provider_.Lists();
  ASSERT_EQ(lists.startupRegistry.size(), 1u);
  EXPECT_EQ(lists.startupRegistry[0].name, "tray");
  EXPECT_EQ(lists.startupFolders.size(), 1u);
  EXPECT_EQ(lists.systemIni.size(), 2u);
  EXPECT_EQ(lists.winIni.size(), 1u);
  EXPECT_TRUE(lists.keyboardFilters.empty());
  EXPECT_TRUE(lists.services.empty());
  // Tells a service list that could not be read from one that was read and is empty;
  // services.empty() alone cannot.
  EXPECT_FALSE(provider_.ServicesListed());
  // Every list is shown again, the lost ones empty.
  ASSERT_EQ(heard_.size(), 6u);
  for (const Heard& h : heard_) EXPECT_EQ(h.change, ListChange::Reloaded);
}

TEST_F(SystemToolListProviderTest, ReloadingOneListLeavesTheOthersAsTheyWere) {
  // Two lists change on the machine but only one is reloaded, so the startup registry still shows
  // its 2 old rows while Win.ini grows from 1 to 2.
  fake_.machine.startupRegistry.clear();
  fake_.machine.winIni.push_back({"load=c:\\new.exe", true});
  provider_.Reload(SystemToolList::WinIni);
  EXPECT_EQ(provider_.Lists().winIni.size(), 2u);
  EXPECT_EQ(provider_.Lists().startupRegistry.size(), 2u);   // not read again
  EXPECT_EQ(heard_, (std::vector<Heard>{{SystemToolList::WinIni, ListChange::Reloaded, 0}}));

  // A list that cannot be read is emptied, shown so, and its error passed on.
  fake_.unreadable = {SystemToolList::WinIni};
  EXPECT_THROW(provider_.Reload(SystemToolList::WinIni), SystemToolListError);
  EXPECT_TRUE(provider_.Lists().winIni.empty());
  EXPECT_EQ(heard_.size(), 2u);
}

// One table of the startup registry changes: what the machine answers decides
// whether the row stays, and with which state.
TEST_F(SystemToolListProviderTest, StartupEntryChangesFollowWhatTheMachineDid) {
  const struct {
    const char* what;
    // Picks the method under test: true calls RemoveStartupEntry and ignores the enable column,
    // false calls SetStartupEntryEnabled with it.
    bool remove;
    bool enable;
    StartupChange answer;
    const char* call;
    std::vector<std::string> namesAfter;
    // Compared only while both rows remain; in the cases that lose the row it is just a filler.
    bool parkedEnabledAfter;
    // Reloaded serves here as the mark for "nothing is announced", because none of these calls
    // reloads the list.
    ListChange heard;
  } cases[] = {
      {"enabled", false, true, StartupChange::Done, "enable HKLM_B parked", {"tray", "parked"}, true,
       ListChange::RowChanged},
      // The click is what the user asked for: the state follows it even when the key could not be written.
      {"target key unwritable", false, true, StartupChange::TargetNotOpened, "enable HKLM_B parked",
       {"tray", "parked"}, true, ListChange::RowChanged},
      {"value gone on toggle", false, true, StartupChange::ValueGone, "enable HKLM_B parked", {"tray"}, false,
       ListChange::RowRemoved},
      {"removed", true, false, StartupChange::Done, "remove HKLM_B parked", {"tray"}, false, ListChange::RowRemoved},
      {"value gone on removal", true, false, StartupChange::ValueGone, "remove HKLM_B parked", {"tray"}, false,
       ListChange::RowRemoved},
      {"nothing deleted", true, false, StartupChange::TargetNotOpened, "remove HKLM_B parked", {"tray", "parked"},
       false, ListChange::Reloaded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings back both rows and the disabled state of "parked" after the case before. It is itself
    // announced and logged, so heard_ and the calls are cleared after it, not before.
    provider_.Reload(SystemToolList::StartupRegistry);
    heard_.clear();
    fake_.calls.clear();
    fake_.startupChange = c.answer;
    // Row 1 is "parked", a backup entry under HKLM_B. Its code has to reach the machine unchanged,
    // as the expected call text shows.
    const StartupChange result =
        c.remove ? provider_.RemoveStartupEntry(1) : provider_.SetStartupEntryEnabled(1, c.enable);
    EXPECT_EQ(result, c.answer);
    EXPECT_EQ(fake_.calls, Calls{c.call});
    std::vector<std::string> names;
    for (const StartupRegistryEntry& entry : provider_.Lists().startupRegistry) names.push_back(entry.name);
    EXPECT_EQ(names, c.namesAfter);
    if (names.size() == 2) {
      EXPECT_EQ(provider_.Lists().startupRegistry[1].enabled, c.parkedEnabledAfter);
      EXPECT_EQ(provider_.Lists().startupRegistry[1].code, "HKLM_B");   // the load code stays
    }
    if (c.heard == ListChange::Reloaded)
      EXPECT_TRUE(heard_.empty());   // nothing changed, nothing to show
    else
      EXPECT_EQ(heard_, (std::vector<Heard>{{SystemToolList::StartupRegistry, c.heard, 1}}));
  }
}

TEST_F(SystemToolListProviderTest, AStartupFolderEntryGoesWithItsOwnFileOnly) {
  // With the deletion refused, the row has to stay and no one is told, because the file is still
  // there and the view is still right.
  fake_.fileDeletes = false;
  EXPECT_FALSE(provider_.RemoveStartupFolderEntry(0));
  EXPECT_EQ(provider_.Lists().startupFolders.size(), 1u);
  EXPECT_TRUE(heard_.empty());
  fake_.fileDeletes = true;
  EXPECT_TRUE(provider_.RemoveStartupFolderEntry(0));
  // The file in the Startup folder, never the program it points to.
  EXPECT_EQ(fake_.calls, (Calls{"delete C:\\Startup\\agent.lnk", "delete C:\\Startup\\agent.lnk"}));
  EXPECT_TRUE(provider_.Lists().startupFolders.empty());
  EXPECT_EQ(heard_, (std::vector<Heard>{{SystemToolList::StartupFolders, ListChange::RowRemoved, 0}}));
}

TEST_F(SystemToolListProviderTest, AKeyboardFilterRemovalReadsTheFiltersAgainOnlyWhenConfirmed) {
  // The callback is asked for confirmation after the machine has done its part: the filter call is
  // logged even though the answer is false. No "load 2" follows it, so the list keeps its row.
  EXPECT_FALSE(provider_.RemoveKeyboardFilter(0, [] { return false; }));
  EXPECT_EQ(fake_.calls, (Calls{"filter spyflt C:\\Windows\\System32\\Drivers\\spyflt.sys"}));
  EXPECT_EQ(provider_.Lists().keyboardFilters.size(), 1u);
  EXPECT_TRUE(provider_.RemoveKeyboardFilter(0, [] { return true; }));
  EXPECT_TRUE(provider_.Lists().keyboardFilters.empty());
  // The whole list is announced as reloaded instead of one row as removed, since the filters are
  // read afresh from the machine.
  EXPECT_EQ(heard_, (std::vector<Heard>{{SystemToolList::KeyboardFilters, ListChange::Reloaded, 0}}));
}

TEST_F(SystemToolListProviderTest, IniLinesAreSwitchedInTheirOwnFileAndReadAgain) {
  EXPECT_TRUE(provider_.SetIniLineActive(SystemToolList::SystemIni, 0, false));
  EXPECT_TRUE(provider_.SetIniLineActive(SystemToolList::WinIni, 0, true));
  // Each rewrite is followed by a load of the same list, 3 for System.ini and 4 for Win.ini. The
  // rows therefore come from the file as it now is, not from an edit made in memory.
  EXPECT_EQ(fake_.calls, (Calls{"ini System.ini device=c:\\drv\\spy.386 > ;device=c:\\drv\\spy.386", "load 3",
                                "ini Win.ini ;run=c:\\tray.exe > run=c:\\tray.exe", "load 4"}));
  EXPECT_EQ(provider_.Lists().systemIni[0].line, ";device=c:\\drv\\spy.386");
  EXPECT_FALSE(provider_.Lists().systemIni[0].active);
  EXPECT_TRUE(provider_.Lists().winIni[0].active);

  // A line already as asked is not written.
  fake_.calls.clear();
  EXPECT_FALSE(provider_.SetIniLineActive(SystemToolList::SystemIni, 1, false));
  EXPECT_TRUE(fake_.calls.empty());

  // A file that cannot be rewritten: the error goes to the caller and the list
  // shows what the file holds.
  fake_.iniUnwritable = true;
  heard_.clear();
  // The reload happens before the error leaves the call. That is why the list and the announcement
  // can be checked after the throw, and why a view that had already flipped its check box is set
  // right.
  EXPECT_THROW(provider_.SetIniLineActive(SystemToolList::SystemIni, 1, true), IniFileError);
  EXPECT_EQ(provider_.Lists().systemIni[1].line, ";load=c:\\old.exe");
  EXPECT_EQ(heard_, (std::vector<Heard>{{SystemToolList::SystemIni, ListChange::Reloaded, 0}}));
}

TEST_F(SystemToolListProviderTest, ServiceActionsSetTheRowOnlyWhenTheServiceGotThere) {
  // Looks the row up anew on each call, so it always gives the current text and never a copy from
  // before an action.
  const auto status = [&](std::size_t i) { return provider_.Lists().services[i].SubItem(ServiceRow::kStatus); };
  EXPECT_TRUE(provider_.StartServiceAt(0));
  EXPECT_EQ(status(0), "Running");
  EXPECT_TRUE(provider_.SetServiceStartTypeAt(0, kStartDisabled));
  EXPECT_EQ(provider_.Lists().services[0].SubItem(ServiceRow::kStartType), "Disabled");
  EXPECT_TRUE(provider_.StopServiceAt(2));
  EXPECT_EQ(status(2), "Stopped");

  // From here the machine refuses service actions: the methods return false and the texts set
  // above, "Running" and "Disabled", must survive.
  fake_.serviceActions = false;
  EXPECT_FALSE(provider_.StopServiceAt(0));
  EXPECT_EQ(status(0), "Running");
  EXPECT_FALSE(provider_.SetServiceStartTypeAt(0, kStartManual));
  EXPECT_EQ(provider_.Lists().services[0].SubItem(ServiceRow::kStartType), "Disabled");
  // A row that holds a message has no status to set.
  EXPECT_FALSE(provider_.StartServiceAt(1));
  EXPECT_EQ(provider_.Lists().services[1].subItems, std::vector<std::string>{"Can not open service!"});

  // Restart: a stop, then a start whatever the stop gave.
  fake_.serviceActions = true;
  // Makes the stop of "agent" fail, so the "start agent" that follows shows that Restart does not
  // depend on the stop. Its result is that of the start.
  fake_.unstoppable = {"agent"};
  fake_.calls.clear();
  EXPECT_TRUE(provider_.RestartServiceAt(2));
  EXPECT_EQ(fake_.calls, (Calls{"stop agent", "start agent"}));
  EXPECT_EQ(status(2), "Running");

  // Every action shows its row again, done or not (the views blank it meanwhile).
  EXPECT_EQ(heard_.size(), 8u);
  for (const Heard& h : heard_) EXPECT_EQ(h.change, ListChange::RowChanged);
  EXPECT_EQ(heard_.back(), (Heard{SystemToolList::Services, ListChange::RowChanged, 2}));
}

TEST_F(SystemToolListProviderTest, StopServiceByPathStopsTheFirstMatchingServiceThatStops) {
  const struct {
    const char* what;
    std::string prefix;
    std::set<std::string> unstoppable;
    // Index of the service that was stopped, or -1 when none was.
    int stopped;
    // The exact calls show where the search ends. "c:\tools\AGENT.exe" fits rows 2 and 3, but row
    // 2 stops, so "agenthelp" is never touched; when "agent" refuses, the search goes on to row 3
    // and returns 3.
    Calls calls;
  } cases[] = {
      {"quotes and case ignored", "c:\\tools\\AGENT.exe", {}, 2, {"stop agent"}},
      {"the next match when the first will not stop", "\"C:\\Tools\\agent.exe", {"agent"}, 3,
       {"stop agent", "stop agenthelp"}},
      {"none stops", "C:\\Tools\\", {"agent", "agenthelp"}, -1, {"stop agent", "stop agenthelp"}},
      {"no match", "C:\\nowhere\\", {}, -1, {}},
      {"an empty prefix starts every path", "", {}, -1, {}},
      {"a relative prefix names no program", "tools", {}, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the status texts, since a case before may have set a row to "Stopped".
    provider_.Reload(SystemToolList::Services);
    fake_.calls.clear();
    fake_.unstoppable = c.unstoppable;
    int pumped = 0;
    EXPECT_EQ(provider_.StopServiceByPath(c.prefix, [&] { ++pumped; }), c.stopped);
    EXPECT_EQ(fake_.calls, c.calls);
    // Goes over all four rows, because only the returned one may change; the others must still
    // show what the machine gave at the reload.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(provider_.Lists().services[i].SubItem(ServiceRow::kStatus),
                i == c.stopped ? "Stopped" : fake_.machine.services[i].SubItem(ServiceRow::kStatus))
          << i;
    // An empty or relative prefix is turned down without pumping. A full path that matches nothing
    // still pumps, so the callback belongs to the search and not to the stopping.
    if (!c.prefix.empty() && c.prefix != "tools") EXPECT_GT(pumped, 0);
  }
}

TEST_F(SystemToolListProviderTest, TheExtendedStartupFilesAndTheBaselineAreReadOnRequest) {
  fake_.machine.extendedStartupFiles = {"c:\\bho.dll", ""};
  fake_.machine.startupBaseline = {{1, "Software\\Run", "tray", "c:\\tray.exe"}};
  // ReadUnread makes no "collect" or "baseline" call, as its test shows, so whoever needs these
  // two lists has to ask for them through their own methods.
  provider_.ReloadExtendedStartupFiles();
  EXPECT_EQ(provider_.Lists().extendedStartupFiles, (std::vector<std::string>{"c:\\bho.dll", ""}));
  EXPECT_TRUE(provider_.ReloadStartupBaseline("C:\\Program\\RegBase.rgk"));
  EXPECT_EQ(provider_.Lists().startupBaseline, fake_.machine.startupBaseline);
  // The index refers to the baseline list just loaded. The provider takes the key path and value
  // name from that entry, which gives "Software\Run\tray" in the call log.
  EXPECT_EQ(provider_.DeleteStartupValue(0), StartupValueDeletion::Deleted);
  EXPECT_EQ(fake_.calls,
            (Calls{"collect", "baseline C:\\Program\\RegBase.rgk", "delete value Software\\Run\\tray"}));

  // A baseline file without its count lists nothing.
  fake_.baselineCountReadable = false;
  // The return value reports whether the count could be read, so a caller can tell this from a
  // baseline that lists nothing.
  EXPECT_FALSE(provider_.ReloadStartupBaseline("C:\\Program\\RegBase.rgk"));
  EXPECT_TRUE(provider_.Lists().startupBaseline.empty());
}

// Nothing is read until someone needs a list; then only what no one has read
// yet is read, once, and a list that failed counts as read (it shows empty,
// as after a failed Reload) instead of being tried again by every reader.
TEST_F(SystemToolListProviderTest, ReadUnreadReadsOnlyTheListsNoOneHasReadYet) {
  // A machine and provider of their own are needed, because SetUp has already made provider_ read
  // everything.
  FakeSystemToolMachine fresh;
  fresh.machine = fake_.machine;
  fresh.unreadable = {SystemToolList::WinIni};
  SystemToolListProvider provider(fresh);
  std::vector<Heard> heard;
  ListSubscription listening = provider.Subscribe(
      [&](SystemToolList list, ListChange change, std::size_t row) { heard.push_back({list, change, row}); });
  for (SystemToolList list : kEverySystemToolList) EXPECT_FALSE(provider.HasRead(list));
  EXPECT_TRUE(fresh.calls.empty()) << "making the provider reads nothing";

  // Reads one list ahead of the others, so ReadUnread has something to skip. The service removed
  // from the machine next must still be in the list, which therefore stays at 4 rows.
  provider.Reload(SystemToolList::Services);
  fresh.machine.services.pop_back();   // what the services list was read with stays
  std::vector<std::string> errors;
  int pumped = 0;
  provider.ReadUnread([&](SystemToolList list, const std::string& error) {
    errors.push_back(std::to_string(static_cast<int>(list)) + ": " + error);
  }, [&] { ++pumped; });
  // "load 5" comes from the single Reload; ReadUnread adds 0 to 4 in order and does not load 5
  // again.
  EXPECT_EQ(fresh.calls, (Calls{"load 5", "load 0", "load 1", "load 2", "load 3", "load 4"}));
  EXPECT_EQ(errors, (std::vector<std::string>{"4: cannot read list 4"}));
  // Pumped once for each of the five lists read in this call, the failed one included.
  EXPECT_EQ(pumped, 5);
  EXPECT_EQ(provider.Lists().services.size(), 4u);
  EXPECT_EQ(provider.Lists().startupFolders.size(), 1u);
  EXPECT_TRUE(provider.Lists().winIni.empty());
  for (SystemToolList list : kEverySystemToolList) EXPECT_TRUE(provider.HasRead(list));
  EXPECT_EQ(heard.size(), 6u) << "every list read is announced, the failed one too";

  fresh.calls.clear();
  // Both callbacks may be left out.
  provider.ReadUnread();
  EXPECT_TRUE(fresh.calls.empty()) << "read once, failures included";
}

TEST_F(SystemToolListProviderTest, ARowThatIsNotThereIsAnErrorAndChangesNothing) {
  // Each index is one past the end of its list: 2 startup entries, 1 folder entry, 4 services and
  // 1 Win.ini line. The check has to come before the machine is called, or a bad index could
  // change the system before the error appears.
  EXPECT_THROW(provider_.SetStartupEntryEnabled(2, false), std::out_of_range);
  EXPECT_THROW(provider_.RemoveStartupFolderEntry(1), std::out_of_range);
  EXPECT_THROW(provider_.StartServiceAt(4), std::out_of_range);
  EXPECT_THROW(provider_.SetIniLineActive(SystemToolList::WinIni, 1, true), std::out_of_range);
  // Row 0 does exist in the services list, so it is the kind of list that is rejected here, with a
  // different exception from the one for a bad row.
  EXPECT_THROW(provider_.SetIniLineActive(SystemToolList::Services, 0, true), std::invalid_argument);
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_TRUE(heard_.empty());
}

TEST_F(SystemToolListProviderTest, AListenerHearsNothingOnceItsSubscriptionIsGone) {
  int other = 0;
  {
    // The inner scope ends this subscription while the provider lives on. The first reload reaches
    // both listeners, the second only the fixture's, hence 1 and 2.
    ListSubscription second = provider_.Subscribe([&](SystemToolList, ListChange, std::size_t) { ++other; });
    provider_.Reload(SystemToolList::WinIni);
  }
  provider_.Reload(SystemToolList::WinIni);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(heard_.size(), 2u);

  // A subscription may outlive its provider.
  auto provider = std::make_unique<SystemToolListProvider>(fake_);
  ListSubscription late = provider->Subscribe([](SystemToolList, ListChange, std::size_t) {});
  // Destroys the provider first; the subscription goes at the end of the test and must not reach
  // into the freed object. Views can thus be torn down in either order.
  provider.reset();
}

}  // namespace
}  // namespace norvane
