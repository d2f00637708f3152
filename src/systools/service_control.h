// The service functions of both service views: list, start, stop, start type.
// Each takes the machine name first (empty: this machine) and opens and closes
// its own connection to the service manager. Waits for a state change sleep on
// the calling thread, bounded by a time limit.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "systools/service_rules.h"

namespace norvane {

// How long a start or stop waits for the service to get there.
inline constexpr DWORD kServiceWaitLimitMs = 30000;

// Row texts written in place of a service's details when it cannot be examined.
inline constexpr const char* kCannotOpenService = "Can not open service!";
inline constexpr const char* kCannotGetInformation = "Can not get information!";
inline constexpr const char* kCannotQueryInformation = "Can not query information!";

// True when the service ends in the running state. A service that is already
// running cannot be started, so it answers false.
bool StartServiceByName(const std::string& machine, const std::string& keyName,
                        DWORD waitLimitMs = kServiceWaitLimitMs);
// True when the service ends in the stopped state.
bool StopServiceByName(const std::string& machine, const std::string& keyName,
                       DWORD waitLimitMs = kServiceWaitLimitMs);
// startType: kStartAutomatic, kStartManual or kStartDisabled. Nothing else of
// the configuration changes. True when the change was accepted.
bool SetServiceStartType(const std::string& machine, const std::string& keyName, DWORD startType);
// The service manager's name for a display name, or empty.
std::string ServiceKeyName(const std::string& machine, const std::string& displayName);

// Fills rows with one row per service of the given types and states, in the
// order the manager lists them; pump runs before each service. False only when
// the service manager cannot be opened (rows are then left empty).
bool ListServices(const std::string& machine, DWORD serviceTypes, DWORD serviceStates, std::vector<ServiceRow>& rows,
                  const std::function<void()>& pump = {});

// The vendor test on an image path: true when the program's "LegalCopyright"
// does not name the system vendor (a missing file or resource counts as not).
bool IsOtherVendorService(const std::string& imagePath);

// StopFirstServiceAtPath with this machine's service manager.
int StopServiceByPath(const std::vector<ServiceRow>& rows, const std::string& pathPrefix,
                      const std::function<void()>& pump = {});

// The Windows 9x family has no service manager: the high bit of GetVersion.
bool IsWindows9xFamily();

}  // namespace norvane
