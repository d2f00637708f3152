// The one owner of the system-tool lists: startup entries, Startup-folder
// entries, services, keyboard filters, ini lines, the extended startup files
// and the startup baseline's values. It reads them from its machine, holds
// what it last read, and makes every change to the places they show, keeping
// its lists in step. The Runtime & Process Manager and the main window's pages
// display it and hear of each change through Subscribe; the file inventory,
// the report log and the Report Manager read it. No window is needed to use it.
//
// Rows are addressed by their index in the provider's list. A change that
// removes a row shifts the rows after it down by one.
//
// Nothing is read when the provider is made: each list is read the first time
// someone needs it (ReadUnread), which keeps reading the services and their
// version resources out of the program's start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "systools/system_tool_lists.h"
#include "systools/system_tool_machine.h"

namespace norvane {

enum class ListChange {
  Reloaded,     // the whole list was read again (or emptied by a failed read)
  RowChanged,   // one row's fields changed in place
  RowRemoved,   // one row left the list
};

using ListListener = std::function<void(SystemToolList list, ListChange change, std::size_t row)>;

// Keeps a listener subscribed while it lives; either side may go first.
class ListSubscription {
 public:
  ListSubscription() = default;
  ListSubscription(ListSubscription&&) noexcept = default;
  ListSubscription& operator=(ListSubscription&&) noexcept = default;
  ~ListSubscription();

 private:
  friend class SystemToolListProvider;
  using Listeners = std::map<int, ListListener>;
  ListSubscription(std::weak_ptr<Listeners> listeners, int id) : listeners_(std::move(listeners)), id_(id) {}
  std::weak_ptr<Listeners> listeners_;
  int id_ = 0;
};

class SystemToolListProvider {
 public:
  explicit SystemToolListProvider(SystemToolMachine& machine) : machine_(machine) {}
  SystemToolListProvider(const SystemToolListProvider&) = delete;
  SystemToolListProvider& operator=(const SystemToolListProvider&) = delete;

  const SystemToolLists& Lists() const { return lists_; }
  // The last service read succeeded (an empty listing may be either).
  bool ServicesListed() const { return servicesListed_; }

  // Whether the list has been read (or a read tried) since the provider was made.
  bool HasRead(SystemToolList list) const { return read_[static_cast<std::size_t>(list)]; }
  // Reads each of the six lists that has not been read yet, as Reload does;
  // a list read before stays as it is. Errors go to onError.
  void ReadUnread(const std::function<void(SystemToolList list, const std::string& error)>& onError = {},
                  const std::function<void()>& pump = {});

  // Listeners hear of every change of the six lists, after it is made.
  [[nodiscard]] ListSubscription Subscribe(ListListener listener);

  // Reads one list again; the others stay. A list that cannot be read stays
  // empty and its error is thrown. pump runs before each service.
  void Reload(SystemToolList list, const std::function<void()>& pump = {});
  // Every list, each on its own: one that cannot be read stays empty and its
  // error goes to onError; the others are still read.
  void Reload(const std::function<void(SystemToolList list, const std::string& error)>& onError = {},
              const std::function<void()>& pump = {});
  // Collects the extended startup files again.
  void ReloadExtendedStartupFiles(const std::function<void()>& pump = {});
  // Lists the baseline file's values again; false (and an empty list) when
  // its record count cannot be read.
  bool ReloadStartupBaseline(const std::string& baselineFile);

  // Startup registry rows. Enabling or disabling moves the value between its
  // key and the "_Bak" twin; the row's enabled state then follows the request
  // even when the key could not be written, and the row keeps its load code.
  // Removing deletes the value from both keys and drops the row. A value that
  // is no longer where the row says drops the row either way (ValueGone).
  StartupChange SetStartupEntryEnabled(std::size_t index, bool enabled);
  StartupChange RemoveStartupEntry(std::size_t index);
  // Deletes the entry's file in its Startup folder (not the program it points
  // to); the row goes when the file did.
  bool RemoveStartupFolderEntry(std::size_t index);
  // Takes the filter out of "UpperFilters" once confirm() agrees, then reads
  // the filters again. True when the value was rewritten.
  bool RemoveKeyboardFilter(std::size_t index, const std::function<bool()>& confirm);
  // Comments the line out (active false) or back in, in its file, then reads
  // that file's lines again. list is SystemIni or WinIni. False when the line
  // is already so. Errors of the file are thrown; the list is then read again.
  bool SetIniLineActive(SystemToolList list, std::size_t index, bool active);

  // Services, by their row. The row's status (start type) becomes "Running",
  // "Stopped" (the start type's text) when the service got there; otherwise it
  // stays. Restart stops, then starts whatever the stop gave.
  bool StartServiceAt(std::size_t index);
  bool StopServiceAt(std::size_t index);
  bool RestartServiceAt(std::size_t index);
  bool SetServiceStartTypeAt(std::size_t index, std::uint32_t startType);
  // Stops the service of the first row, in list order, whose path starts with
  // pathPrefix (see ServicePathStartsWith) and that stops; that row then says
  // "Stopped". pump runs before each row. The row's index, or -1.
  int StopServiceByPath(const std::string& pathPrefix, const std::function<void()>& pump = {});

  // Deletes one listed baseline value (see DeleteStartupValue); the list
  // stays as it is until the next ReloadStartupBaseline.
  StartupValueDeletion DeleteStartupValue(std::size_t index);

 private:
  void Notify(SystemToolList list, ListChange change, std::size_t row = 0);
  ServiceRow& ServiceAt(std::size_t index);
  bool RunService(std::size_t index, bool start);

  SystemToolMachine& machine_;
  SystemToolLists lists_;
  bool servicesListed_ = false;
  bool read_[std::size(kEverySystemToolList)] = {};
  std::shared_ptr<ListSubscription::Listeners> listeners_ = std::make_shared<ListSubscription::Listeners>();
  int nextListenerId_ = 1;
};

}  // namespace norvane
