// Services of our own in the Wine prefix's service manager, for as long as the
// object lives: each runs the service helper program beside the test program.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine_state.h"
#include "platform/unique_handle.h"

namespace norvane::testing {

class TestServiceSet {
 public:
  TestServiceSet() : manager_(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)) {}
  ~TestServiceSet() {
    for (const std::string& name : names_) Remove(name);
  }
  TestServiceSet(const TestServiceSet&) = delete;
  TestServiceSet& operator=(const TestServiceSet&) = delete;

  bool Ready() const { return manager_.Valid(); }

  // Registers a demand-start service; a service of that name left by an
  // interrupted run is replaced.
  void Add(const std::string& name, const std::string& display, const std::string& path) {
    Remove(name);
    UniqueServiceHandle service(CreateServiceA(manager_.Get(), name.c_str(), display.c_str(), SERVICE_ALL_ACCESS,
                                               SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                                               SERVICE_ERROR_IGNORE, path.c_str(), nullptr, nullptr, nullptr,
                                               nullptr, nullptr));
    ASSERT_TRUE(service) << name << " error " << GetLastError();
    names_.push_back(name);
  }

  // The helper program's path, quoted, with optional switches.
  static std::string HelperCommand(const std::string& program, const std::string& switches = {}) {
    return "\"" + ProgramDirectory() + "\\" + program + "\"" + (switches.empty() ? "" : " " + switches);
  }

  DWORD State(const std::string& name) const {
    UniqueServiceHandle service(OpenServiceA(manager_.Get(), name.c_str(), SERVICE_QUERY_STATUS));
    SERVICE_STATUS status{};
    if (!service || !QueryServiceStatus(service.Get(), &status)) return 0;
    return status.dwCurrentState;
  }

  DWORD StartType(const std::string& name) const {
    UniqueServiceHandle service(OpenServiceA(manager_.Get(), name.c_str(), SERVICE_QUERY_CONFIG));
    DWORD needed = 0;
    QueryServiceConfigA(service.Get(), nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    if (!QueryServiceConfigA(service.Get(), config, needed, &needed)) return 0;
    return config->dwStartType;
  }

 private:
  // Stops the service (waiting up to five seconds) and deletes it.
  void Remove(const std::string& name) {
    UniqueServiceHandle service(OpenServiceA(manager_.Get(), name.c_str(), SERVICE_ALL_ACCESS));
    if (!service) return;
    SERVICE_STATUS status{};
    ControlService(service.Get(), SERVICE_CONTROL_STOP, &status);
    for (int i = 0; i < 50 && QueryServiceStatus(service.Get(), &status) && status.dwCurrentState != SERVICE_STOPPED;
         ++i)
      Sleep(100);
    DeleteService(service.Get());
  }

  UniqueServiceHandle manager_;
  std::vector<std::string> names_;
};

}  // namespace norvane::testing
