/*
 * Changes a service's state or start type, looks up its key name, and builds the rows that the
 * service views show. Every operation opens its own manager connection and asks only for the
 * rights it uses. Start and stop send their request, share one polling loop while the change is
 * pending, and judge success by the last state read. Listing reads the services in chunks and
 * examines each one, including a vendor test on its program file.
 */
#include "systools/service_control.h"

#include <algorithm>

#include "platform/system_info.h"
#include "platform/unique_handle.h"
#include "platform/wow64.h"
#include "base/path_text.h"
#include "systools/command_paths.h"

namespace norvane {
namespace {

// Enumeration reads the services in chunks of this size.
constexpr DWORD kEnumBufferSize = 147492;
// Never sleep so short that a pending service is polled in a busy loop, nor
// so long that a quick service keeps the user waiting for its whole hint.
constexpr DWORD kMinPollMs = 50;
constexpr DWORD kMaxPollMs = 1000;

const char* MachineArg(const std::string& machine) { return machine.empty() ? nullptr : machine.c_str(); }

UniqueServiceHandle OpenManager(const std::string& machine, DWORD access) {
  return UniqueServiceHandle(OpenSCManagerA(MachineArg(machine), nullptr, access));
}

// Waits while the service is in pendingState: until it leaves it, its
// checkpoint goes backwards, a status query fails or the limit passes.
void WaitWhilePending(SC_HANDLE service, SERVICE_STATUS& status, DWORD pendingState, DWORD waitLimitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitLimitMs;
  while (status.dwCurrentState == pendingState) {
    const ULONGLONG now = GetTickCount64();
    // When the limit passes, status still holds the pending state, so the caller's comparison with
    // the wanted state gives false.
    if (now >= deadline) return;
    const DWORD checkpoint = status.dwCheckPoint;
    // The service's own hint sets the pace within the bounds: a hint of 0 polls after 50 ms, one
    // of 20000 after 1000 ms. With 300 ms left to the deadline, the sleep is cut to at most 300.
    const DWORD poll = std::clamp<DWORD>(status.dwWaitHint, kMinPollMs, kMaxPollMs);
    Sleep(static_cast<DWORD>(std::min<ULONGLONG>(poll, deadline - now)));
    if (!QueryServiceStatus(service, &status)) return;
    // A service normally reports checkpoint 0 once nothing is pending, so an ordinary finish can
    // leave here too. status is already refreshed by then, and the caller sees the final state. An
    // unchanged checkpoint keeps waiting until the deadline.
    if (status.dwCheckPoint < checkpoint) return;
  }
}

}  // namespace

bool StartServiceByName(const std::string& machine, const std::string& keyName, DWORD waitLimitMs) {
  UniqueServiceHandle manager = OpenManager(machine, SC_MANAGER_CONNECT);
  if (!manager) return false;
  UniqueServiceHandle service(
      OpenServiceA(manager.Get(), keyName.c_str(), SERVICE_START | SERVICE_QUERY_STATUS));
  if (!service) return false;
  SERVICE_STATUS status{};
  // StartService hands back no state, so the query supplies the first one for the wait. It runs
  // only after an accepted start.
  if (!StartServiceA(service.Get(), 0, nullptr) || !QueryServiceStatus(service.Get(), &status)) return false;
  WaitWhilePending(service.Get(), status, SERVICE_START_PENDING, waitLimitMs);
  return status.dwCurrentState == SERVICE_RUNNING;
}

bool StopServiceByName(const std::string& machine, const std::string& keyName, DWORD waitLimitMs) {
  UniqueServiceHandle manager = OpenManager(machine, SC_MANAGER_CONNECT);
  if (!manager) return false;
  UniqueServiceHandle service(OpenServiceA(manager.Get(), keyName.c_str(), SERVICE_STOP | SERVICE_QUERY_STATUS));
  if (!service) return false;
  SERVICE_STATUS status{};
  // A service that is not running refuses the stop control, so stopping one that is already
  // stopped answers false.
  if (!ControlService(service.Get(), SERVICE_CONTROL_STOP, &status) || !QueryServiceStatus(service.Get(), &status))
    return false;
  WaitWhilePending(service.Get(), status, SERVICE_STOP_PENDING, waitLimitMs);
  return status.dwCurrentState == SERVICE_STOPPED;
}

bool SetServiceStartType(const std::string& machine, const std::string& keyName, DWORD startType) {
  UniqueServiceHandle manager = OpenManager(machine, SC_MANAGER_CONNECT);
  if (!manager) return false;
  UniqueServiceHandle service(OpenServiceA(manager.Get(), keyName.c_str(), SERVICE_CHANGE_CONFIG));
  if (!service) return false;
  // SERVICE_NO_CHANGE and the null pointers keep the other settings. A running service keeps
  // running, even when set to disabled.
  return ChangeServiceConfigA(service.Get(), SERVICE_NO_CHANGE, startType, SERVICE_NO_CHANGE, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr) != FALSE;
}

std::string ServiceKeyName(const std::string& machine, const std::string& displayName) {
  UniqueServiceHandle manager = OpenManager(machine, SC_MANAGER_CONNECT);
  if (!manager) return {};
  char name[256] = {};
  // One less than the zero-filled buffer, so the name stays terminated. A name that does not fit
  // makes the call fail and gives an empty result.
  DWORD size = 255;
  if (!GetServiceKeyNameA(manager.Get(), displayName.c_str(), name, &size)) return {};
  return name;
}

bool IsOtherVendorService(const std::string& imagePath) {
  std::string path = ServiceVendorTestPath(imagePath);
  if (path.empty()) return false;
  // Image paths are often stored as "%SystemRoot%\...".
  char expanded[MAX_PATH + 1] = {};
  // The result counts the terminating null, and is larger than the given size when the text does
  // not fit. In that case, or on failure (0), the unexpanded path is kept.
  const DWORD n = ExpandEnvironmentStringsA(path.c_str(), expanded, MAX_PATH);
  if (n > 0 && n <= MAX_PATH) path = expanded;
  // Most service programs live in the system folder, which WOW64 would swap
  // for the 32-bit one.
  NativeFileView nativeView(path);
  TGetVersionInfoFromFile version;
  version.SetFileName(path);
  return !IsMicrosoftCopyright(version.ValueOf("LegalCopyright"));
}

namespace {

// Fills one row from the service's configuration and status.
void DescribeService(SC_HANDLE manager, const ENUM_SERVICE_STATUSA& entry, ServiceRow& row) {
  const std::string keyName = entry.lpServiceName ? entry.lpServiceName : "";
  UniqueServiceHandle service(
      OpenServiceA(manager, keyName.c_str(), SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG));
  if (!service) {
    row.subItems.push_back(kCannotOpenService);
    return;
  }
  DWORD needed = 0;
  // This call only asks for the size: with no buffer it is expected to fail with
  // ERROR_INSUFFICIENT_BUFFER and set needed.
  if (!QueryServiceConfigA(service.Get(), nullptr, 0, &needed) && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    row.subItems.push_back(kCannotGetInformation);
    return;
  }
  // The strings that config points to lie in this same buffer, behind the structure, so it must
  // outlive their use.
  std::vector<BYTE> buffer(needed + 1);
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
  if (!QueryServiceConfigA(service.Get(), config, needed + 1, &needed)) {
    row.subItems.push_back(kCannotQueryInformation);
  } else {
    const std::string path = config->lpBinaryPathName ? config->lpBinaryPathName : "";
    // The order of these pushes must match ServiceRow's SubItem numbers: path 0, status 1, start
    // type 2, key name 3.
    row.subItems.push_back(path);
    row.otherVendor = IsOtherVendorService(path);
    SERVICE_STATUS status{};
    row.subItems.push_back(QueryServiceStatus(service.Get(), &status) ? ServiceStatusText(status.dwCurrentState)
                                                                       : "Unknown");
    row.subItems.push_back(ServiceStartTypeText(config->dwStartType));
  }
  row.subItems.push_back(keyName);
}

}  // namespace

bool ListServices(const std::string& machine, DWORD serviceTypes, DWORD serviceStates, std::vector<ServiceRow>& rows,
                  const std::function<void()>& pump) {
  rows.clear();
  UniqueServiceHandle manager = OpenManager(machine, SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE);
  if (!manager) return false;
  std::vector<BYTE> buffer(kEnumBufferSize);
  DWORD resume = 0;
  for (;;) {
    DWORD needed = 0;
    DWORD returned = 0;
    const BOOL done = EnumServicesStatusA(manager.Get(), serviceTypes, serviceStates,
                                          reinterpret_cast<ENUM_SERVICE_STATUSA*>(buffer.data()),
                                          static_cast<DWORD>(buffer.size()), &needed, &returned, &resume);
    // The error code is read at once, before pump or another call can replace it. resume keeps the
    // position, so the next round continues after the last entry returned.
    const bool more = !done && GetLastError() == ERROR_MORE_DATA;
    const auto* entries = reinterpret_cast<const ENUM_SERVICE_STATUSA*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) {
      if (pump) pump();
      // The entry's strings lie in buffer, which the next chunk overwrites, so the row takes
      // copies.
      ServiceRow row;
      row.caption = entries[i].lpDisplayName ? entries[i].lpDisplayName : "";
      DescribeService(manager.Get(), entries[i], row);
      rows.push_back(std::move(row));
    }
    // The rest of a long list comes in further chunks; a chunk that returned
    // nothing would never end the loop.
    if (!more || returned == 0) break;
  }
  return true;
}

// The empty machine name means this machine, so rows should come from its own listing. Each stop
// tried may wait up to kServiceWaitLimitMs.
int StopServiceByPath(const std::vector<ServiceRow>& rows, const std::string& pathPrefix,
                      const std::function<void()>& pump) {
  return StopFirstServiceAtPath(
      rows, pathPrefix, [](const std::string& keyName) { return StopServiceByName({}, keyName); }, pump);
}

bool IsWindows9xFamily() {
  // GetVersion is deprecated but is the one call that still tells the family.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  return (GetVersion() & 0x80000000u) != 0;
#pragma GCC diagnostic pop
}

}  // namespace norvane
