/*
 * Keeps the system-tool lists in memory and in step with the machine. A change goes to the machine
 * first; then the row is altered or erased, or the whole list read again, and the subscribed
 * listeners are told. The startup baseline and the extended startup files are the exception: their
 * reloads notify nobody, so the caller has to refresh its own view. Row indexes refer to a list as
 * it stands at the call, and any erase or reload can make them stale.
 */
#include "systools/system_tool_list_provider.h"

#include <exception>
#include <stdexcept>

#include "systools/ini_entries.h"
#include "systools/ini_lines.h"
#include "systools/service_rules.h"

namespace norvane {
namespace {

// Throws std::out_of_range for a stale or wrong index, before the machine is touched. The
// reference returned is valid only until the list is next erased from or reloaded.
template <typename Row>
Row& RowAt(std::vector<Row>& rows, std::size_t index, const char* what) {
  if (index >= rows.size()) throw std::out_of_range(std::string("no such row in the ") + what);
  return rows[index];
}

}  // namespace

// The lock fails once the listener table is gone, so a subscription may outlive the provider.
ListSubscription::~ListSubscription() {
  if (auto listeners = listeners_.lock()) listeners->erase(id_);
}

ListSubscription SystemToolListProvider::Subscribe(ListListener listener) {
  const int id = nextListenerId_++;
  (*listeners_)[id] = std::move(listener);
  return ListSubscription(listeners_, id);
}

void SystemToolListProvider::Notify(SystemToolList list, ListChange change, std::size_t row) {
  // A copy: a listener may subscribe or leave while it is told.
  const ListSubscription::Listeners listeners = *listeners_;
  // The live table is checked before each call: a listener removed by an earlier one in this round
  // is not called any more, and one added during the round first hears the next change.
  for (const auto& [id, listener] : listeners)
    if (listeners_->count(id)) listener(list, change, row);
}

void SystemToolListProvider::Reload(SystemToolList list, const std::function<void()>& pump) {
  // Set before the load, so a list whose load throws is marked as well.
  read_[static_cast<std::size_t>(list)] = true;
  // Stays false while the load runs, which code called by the pump can observe, and also after a
  // load that throws; only a complete listing sets it again.
  if (list == SystemToolList::Services) servicesListed_ = false;
  try {
    machine_.Load(list, lists_, pump);
  } catch (...) {
    // What was emptied is shown empty; the error is the caller's.
    Notify(list, ListChange::Reloaded);
    throw;
  }
  if (list == SystemToolList::Services) servicesListed_ = true;
  Notify(list, ListChange::Reloaded);
}

void SystemToolListProvider::Reload(const std::function<void(SystemToolList list, const std::string& error)>& onError,
                                    const std::function<void()>& pump) {
  // Each list has its own try block, so one that fails is reported and the others are still read.
  // Anything not derived from std::exception ends the loop and reaches the caller.
  for (SystemToolList list : kEverySystemToolList) {
    try {
      Reload(list, pump);
    } catch (const std::exception& e) {
      if (onError) onError(list, e.what());
    }
  }
}

void SystemToolListProvider::ReadUnread(
    const std::function<void(SystemToolList list, const std::string& error)>& onError,
    const std::function<void()>& pump) {
  for (SystemToolList list : kEverySystemToolList) {
    // Asked at each list's turn, not once beforehand, because a pump or listener run by an earlier
    // reload may have read this list in the meantime.
    if (HasRead(list)) continue;
    try {
      Reload(list, pump);
    } catch (const std::exception& e) {
      if (onError) onError(list, e.what());
    }
  }
}

void SystemToolListProvider::ReloadExtendedStartupFiles(const std::function<void()>& pump) {
  // Cleared first, so a collection that throws leaves an empty list instead of the old rows.
  lists_.extendedStartupFiles.clear();
  lists_.extendedStartupFiles = machine_.CollectExtendedStartupFiles(pump);
}

// False means the machine gave no list at all; a baseline without any values is still true. The
// old values are dropped in both cases.
bool SystemToolListProvider::ReloadStartupBaseline(const std::string& baselineFile) {
  lists_.startupBaseline.clear();
  std::optional<std::vector<StartupF>> values = machine_.ListStartupBaseline(baselineFile);
  if (!values) return false;
  lists_.startupBaseline = std::move(*values);
  return true;
}

StartupChange SystemToolListProvider::SetStartupEntryEnabled(std::size_t index, bool enabled) {
  StartupRegistryEntry& entry = RowAt(lists_.startupRegistry, index, "startup registry list");
  const StartupChange change = machine_.ChangeStartupEntry(entry.code, entry.name, enabled, false);
  if (change == StartupChange::ValueGone) {
    // The erase invalidates entry, so this branch must return without using it again.
    lists_.startupRegistry.erase(lists_.startupRegistry.begin() + index);
    Notify(SystemToolList::StartupRegistry, ListChange::RowRemoved, index);
    return change;
  }
  entry.enabled = enabled;
  Notify(SystemToolList::StartupRegistry, ListChange::RowChanged, index);
  return change;
}

StartupChange SystemToolListProvider::RemoveStartupEntry(std::size_t index) {
  StartupRegistryEntry& entry = RowAt(lists_.startupRegistry, index, "startup registry list");
  const StartupChange change = machine_.ChangeStartupEntry(entry.code, entry.name, entry.enabled, true);
  // Without its target key nothing was deleted: the row stays.
  if (change == StartupChange::TargetNotOpened) return change;
  // Reached for ValueGone too: a value that neither key holds has no row to keep.
  lists_.startupRegistry.erase(lists_.startupRegistry.begin() + index);
  Notify(SystemToolList::StartupRegistry, ListChange::RowRemoved, index);
  return change;
}

bool SystemToolListProvider::RemoveStartupFolderEntry(std::size_t index) {
  const StartupFolderEntry& entry = RowAt(lists_.startupFolders, index, "Startup folder list");
  // On failure the row stays and no listener is told.
  if (!machine_.DeleteStartupFolderFile(entry.filePath)) return false;
  lists_.startupFolders.erase(lists_.startupFolders.begin() + index);
  Notify(SystemToolList::StartupFolders, ListChange::RowRemoved, index);
  return true;
}

bool SystemToolListProvider::RemoveKeyboardFilter(std::size_t index, const std::function<bool()>& confirm) {
  // A copy, because confirm runs in the middle of the removal and whatever it sets off could
  // change the list.
  const KeyboardFilter filter = RowAt(lists_.keyboardFilters, index, "keyboard filter list");
  if (!machine_.RemoveKeyboardFilter(filter.name, filter.driverPath, confirm)) return false;
  Reload(SystemToolList::KeyboardFilters);
  return true;
}

bool SystemToolListProvider::SetIniLineActive(SystemToolList list, std::size_t index, bool active) {
  if (list != SystemToolList::SystemIni && list != SystemToolList::WinIni)
    throw std::invalid_argument("not an ini list");
  const bool system = list == SystemToolList::SystemIni;
  const std::string line = RowAt(system ? lists_.systemIni : lists_.winIni, index, "ini list").line;
  // No result means there is nothing to write: the file is left alone and the list is not read
  // again.
  const std::optional<std::string> toggled = ToggledIniLine(line, active);
  if (!toggled) return false;
  try {
    machine_.ChangeIniLine(system ? kSystemIni : kWinIni, line, *toggled);
  } catch (...) {
    // The file may have changed under us all the same; show what it holds.
    try {
      // A second error is swallowed here so that the rethrow below passes on the first one, which
      // tells why the change failed.
      Reload(list);
    } catch (...) {
    }
    throw;
  }
  Reload(list);
  return true;
}

ServiceRow& SystemToolListProvider::ServiceAt(std::size_t index) {
  return RowAt(lists_.services, index, "service list");
}

bool SystemToolListProvider::RunService(std::size_t index, bool start) {
  ServiceRow& row = ServiceAt(index);
  const std::string keyName = row.SubItem(ServiceRow::kKeyName);
  const bool done = start ? machine_.StartServiceByKeyName(keyName) : machine_.StopServiceByKeyName(keyName);
  // Only a complete row has a status to set.
  if (done && row.subItems.size() > ServiceRow::kStatus) row.subItems[ServiceRow::kStatus] = start ? "Running" : "Stopped";
  // Sent after a failure as well; the row then still shows its former status.
  Notify(SystemToolList::Services, ListChange::RowChanged, index);
  return done;
}

bool SystemToolListProvider::StartServiceAt(std::size_t index) { return RunService(index, true); }
bool SystemToolListProvider::StopServiceAt(std::size_t index) { return RunService(index, false); }

bool SystemToolListProvider::RestartServiceAt(std::size_t index) {
  // The result is ignored on purpose of the sequence: a service that could not be stopped, perhaps
  // because it was not running, is still started, and only the start decides what is returned.
  // Listeners hear of the row twice.
  RunService(index, false);
  return RunService(index, true);
}

bool SystemToolListProvider::SetServiceStartTypeAt(std::size_t index, std::uint32_t startType) {
  ServiceRow& row = ServiceAt(index);
  const bool done = machine_.SetStartTypeByKeyName(row.SubItem(ServiceRow::kKeyName), startType);
  if (done && row.subItems.size() > ServiceRow::kStartType)
    row.subItems[ServiceRow::kStartType] = ServiceStartTypeText(startType);
  Notify(SystemToolList::Services, ListChange::RowChanged, index);
  return done;
}

int SystemToolListProvider::StopServiceByPath(const std::string& pathPrefix, const std::function<void()>& pump) {
  // A copy: what the pump runs may read the services again.
  const std::vector<ServiceRow> rows = lists_.services;
  const int stopped = StopFirstServiceAtPath(
      rows, pathPrefix, [this](const std::string& keyName) { return machine_.StopServiceByKeyName(keyName); }, pump);
  if (stopped < 0) return -1;
  // The row is marked only while the list still holds the listing walked.
  const std::size_t index = static_cast<std::size_t>(stopped);
  // If the pump reloads the services and leaves 3 rows after row 4 was stopped, the index no
  // longer fits and nothing is marked. The caption check catches a list that is long enough but
  // has another service at that place.
  if (index < lists_.services.size() && lists_.services[index].caption == rows[index].caption &&
      lists_.services[index].subItems.size() > ServiceRow::kStatus) {
    lists_.services[index].subItems[ServiceRow::kStatus] = "Stopped";
    Notify(SystemToolList::Services, ListChange::RowChanged, index);
  }
  // Counts in the listing copied at the start, which may differ from the present one after a
  // reload.
  return stopped;
}

// The row is kept even after a successful deletion, so the other indexes still hold while a caller
// works through several rows; ReloadStartupBaseline is what drops it.
StartupValueDeletion SystemToolListProvider::DeleteStartupValue(std::size_t index) {
  return machine_.DeleteStartupValue(RowAt(lists_.startupBaseline, index, "startup baseline list"));
}

}  // namespace norvane
