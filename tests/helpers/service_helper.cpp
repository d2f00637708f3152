// A service program for the service tests. The service manager starts it;
// a switch on its command line chooses how it gets to the running state:
//   (none)   running at once
//   -slow    start pending for a while, with a rising checkpoint
//   -stuck   start pending for ever with the same checkpoint (stops on request)
//   -holdself  running, with its own program file held open without delete
//              sharing until it stops (a file only stopping the service frees)
#include <windows.h>

#include <cstring>

namespace {

SERVICE_STATUS_HANDLE statusHandle = nullptr;
HANDLE stopEvent = nullptr;
SERVICE_STATUS status{};

void Report(DWORD state, DWORD checkpoint, DWORD waitHint) {
  status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status.dwCurrentState = state;
  status.dwControlsAccepted = state == SERVICE_START_PENDING && checkpoint == 0 ? 0 : SERVICE_ACCEPT_STOP;
  status.dwWin32ExitCode = NO_ERROR;
  status.dwCheckPoint = checkpoint;
  status.dwWaitHint = waitHint;
  SetServiceStatus(statusHandle, &status);
}

DWORD WINAPI Handler(DWORD control, DWORD, void*, void*) {
  if (control == SERVICE_CONTROL_STOP) {
    Report(SERVICE_STOP_PENDING, 1, 1000);
    SetEvent(stopEvent);
  }
  return NO_ERROR;
}

bool Switch(const char* name) { return std::strstr(GetCommandLineA(), name) != nullptr; }

void WINAPI ServiceMain(DWORD, char** argv) {
  statusHandle = RegisterServiceCtrlHandlerExA(argv[0], Handler, nullptr);
  if (!statusHandle) return;
  stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (Switch("-stuck")) {
    // Accepts a stop, so a test can clean up after it.
    Report(SERVICE_START_PENDING, 1, 200);
    WaitForSingleObject(stopEvent, INFINITE);
    Report(SERVICE_STOPPED, 0, 0);
    return;
  }
  if (Switch("-slow")) {
    for (DWORD checkpoint = 1; checkpoint <= 4; ++checkpoint) {
      Report(SERVICE_START_PENDING, checkpoint, 300);
      Sleep(150);
    }
  }
  HANDLE self = INVALID_HANDLE_VALUE;
  if (Switch("-holdself")) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    self = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  Report(SERVICE_RUNNING, 0, 0);
  WaitForSingleObject(stopEvent, INFINITE);
  if (self != INVALID_HANDLE_VALUE) CloseHandle(self);
  Report(SERVICE_STOPPED, 0, 0);
}

}  // namespace

int main() {
  char name[] = "";
  SERVICE_TABLE_ENTRYA table[] = {{name, ServiceMain}, {nullptr, nullptr}};
  return StartServiceCtrlDispatcherA(table) ? 0 : 1;
}
