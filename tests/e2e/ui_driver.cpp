// Drives a running norvane.exe from outside, as a user would: finds windows by class
// and caption, clicks buttons with real mouse input, closes windows. One command per
// run; the exit code says whether it worked.
//   nvui_driver wait <class> <caption> <timeout-ms>       a visible top-level window
//   nvui_driver visible <class> <control caption> <timeout-ms>  a visible control in it
//   nvui_driver click <class> <control caption>          mouse click on a visible control
//   nvui_driver answer <caption> <timeout-ms>            presses OK on a message box
//   nvui_driver close <class>                            asks the window to close
//   nvui_driver tab <class> <index>                      mouse click on a tab of the window's tab control
//   nvui_driver post <class> <message number>            posts a window message to the window
//   nvui_driver memo <class> <file>                      writes the text of the visible multi-line edit to file
//   nvui_driver syscommand <class> <command id>          chooses a system menu item by its command id
//   nvui_driver rows <class> <file>                      writes the rows of the visible list view to file
//   nvui_driver check <class> <row caption> <0|1>        unticks or ticks a row of the visible list view
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Search {
  std::string caption;
  HWND found = nullptr;
};

BOOL CALLBACK FindVisibleChild(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  if (search->caption == text && IsWindowVisible(hwnd)) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND VisibleControl(HWND top, const std::string& caption) {
  Search search{caption};
  EnumChildWindows(top, FindVisibleChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Polls until found() answers a window or the time is up.
template <typename F>
HWND WaitFor(F found, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND hwnd = found()) return hwnd;
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(100);
  }
}

HWND TopWindow(const char* cls, const char* caption) {
  HWND hwnd = FindWindowA(cls, caption);
  return hwnd && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

// A click at screen coordinates x, y.
bool ClickAtPoint(HWND top, int x, int y) {
  SetForegroundWindow(top);
  // Absolute coordinates run from 0 to 65535 over the primary screen.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3] = {};
  for (INPUT& in : inputs) {
    in.type = INPUT_MOUSE;
    in.mi.dx = x * 65535 / (w - 1);
    in.mi.dy = y * 65535 / (h - 1);
  }
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  return SendInput(3, inputs, sizeof(INPUT)) == 3;
}

bool ClickAt(HWND top, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  return ClickAtPoint(top, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

BOOL CALLBACK FindTabControl(HWND hwnd, LPARAM param) {
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpiA(cls, WC_TABCONTROLA) != 0) return TRUE;
  *reinterpret_cast<HWND*>(param) = hwnd;
  return FALSE;
}

// Tab rectangles cannot be asked for across processes, so: a click on the first
// tab (near the control's top left corner), then the right arrow key index times.
bool ClickTab(HWND top, int index) {
  HWND tabs = nullptr;
  EnumChildWindows(top, FindTabControl, reinterpret_cast<LPARAM>(&tabs));
  RECT r{};
  if (!tabs || !GetWindowRect(tabs, &r) || !ClickAtPoint(top, r.left + 12, r.top + 8)) return false;
  Sleep(200);
  for (int i = 0; i < index; ++i) {
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_RIGHT;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    if (SendInput(2, keys, sizeof(INPUT)) != 2) return false;
    Sleep(100);
  }
  return true;
}

BOOL CALLBACK FindVisibleMemo(HWND hwnd, LPARAM param) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpiA(cls, "Edit") != 0 || !IsWindowVisible(hwnd) || !(GetWindowLongA(hwnd, GWL_STYLE) & ES_MULTILINE)) {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(param) = hwnd;
  return FALSE;
}

// WM_GETTEXT is carried across processes by the system, so the text can be read
// from outside.
bool SaveMemoText(HWND top, const char* path) {
  HWND memo = nullptr;
  EnumChildWindows(top, FindVisibleMemo, reinterpret_cast<LPARAM>(&memo));
  if (!memo) return false;
  const LRESULT length = SendMessageA(memo, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(static_cast<std::size_t>(SendMessageA(memo, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  std::fwrite(text.data(), 1, text.size(), out);
  return std::fclose(out) == 0;
}

BOOL CALLBACK FindVisibleList(HWND hwnd, LPARAM param) {
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpiA(cls, WC_LISTVIEWA) != 0 || !IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(param) = hwnd;
  return FALSE;
}

// A list view's rows live in the other process: the item and its text buffer
// are placed there (remote), and the answers read back.
constexpr SIZE_T kRemoteText = 1024;

std::string RemoteRowText(HWND list, HANDLE process, char* remote, int row, int column) {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = remote + sizeof(LVITEMA);
  item.cchTextMax = kRemoteText;
  char text[kRemoteText] = {};
  if (!WriteProcessMemory(process, remote, &item, sizeof item, nullptr)) return {};
  SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote));
  ReadProcessMemory(process, remote + sizeof(LVITEMA), text, kRemoteText - 1, nullptr);
  return text;
}

// Runs work(list, process, remote) on the visible list view of top.
template <typename Work>
bool WithRemoteList(HWND top, Work work) {
  HWND list = nullptr;
  EnumChildWindows(top, FindVisibleList, reinterpret_cast<LPARAM>(&list));
  if (!list) return false;
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return false;
  char* remote =
      static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + kRemoteText, MEM_COMMIT, PAGE_READWRITE));
  const bool done = remote && work(list, process, remote);
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return done;
}

// One line per row, the caption and the sub-items separated by tabs.
bool SaveListRows(HWND top, const char* path) {
  std::string lines;
  const bool read = WithRemoteList(top, [&](HWND list, HANDLE process, char* remote) {
    const int columns = static_cast<int>(
        SendMessageA(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
    const int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column)
        lines += (column ? "\t" : "") + RemoteRowText(list, process, remote, row, column);
      lines += "\n";
    }
    return true;
  });
  if (!read) return false;
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  std::fwrite(lines.data(), 1, lines.size(), out);
  return std::fclose(out) == 0;
}

// Ticks or unticks the row of that caption, as a click on its check box does:
// the list tells its window of the change.
bool SetRowCheck(HWND top, const std::string& caption, bool checked) {
  return WithRemoteList(top, [&](HWND list, HANDLE process, char* remote) {
    const int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      if (RemoteRowText(list, process, remote, row, 0) != caption) continue;
      LVITEMA item{};
      item.stateMask = LVIS_STATEIMAGEMASK;
      item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
      return WriteProcessMemory(process, remote, &item, sizeof item, nullptr) &&
             SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(remote)) != 0;
    }
    return false;
  });
}

int Fail(const char* what) {
  std::fprintf(stderr, "nvui_driver: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: wait|visible|click|answer|close|tab|post|memo|syscommand|rows|check ...");
  const std::string command = argv[1];
  if (command == "wait" && argc == 5) {
    return WaitFor([&] { return TopWindow(argv[2], argv[3]); }, std::strtoul(argv[4], nullptr, 10)) ? 0
                                                                                                   : Fail("no such window");
  }
  if (command == "visible" && argc == 5) {
    HWND top = FindWindowA(argv[2], nullptr);
    if (!top) return Fail("no such window");
    return WaitFor([&] { return VisibleControl(top, argv[3]); }, std::strtoul(argv[4], nullptr, 10))
               ? 0
               : Fail("control not visible");
  }
  if (command == "click" && argc == 4) {
    HWND top = TopWindow(argv[2], nullptr);
    if (!top) return Fail("no such window");
    HWND control = VisibleControl(top, argv[3]);
    if (!control) return Fail("control not visible");
    return ClickAt(top, control) ? 0 : Fail("input refused");
  }
  if (command == "answer" && argc == 4) {
    // Message boxes are dialogs of class "#32770".
    HWND box = WaitFor([&] { return TopWindow("#32770", argv[2]); }, std::strtoul(argv[3], nullptr, 10));
    if (!box) return Fail("no message box");
    // Posted again until the box is gone: a box still being set up on a busy
    // machine may not act on the first one.
    const DWORD start = GetTickCount();
    do {
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      Sleep(200);
    } while (IsWindow(box) && IsWindowVisible(box) && GetTickCount() - start < 10000);
    return IsWindow(box) && IsWindowVisible(box) ? Fail("the message box stayed open") : 0;
  }
  if (command == "close") {
    HWND top = FindWindowA(argv[2], nullptr);
    if (!top) return Fail("no such window");
    PostMessageA(top, WM_CLOSE, 0, 0);
    return 0;
  }
  if (command == "tab" && argc == 4) {
    HWND top = TopWindow(argv[2], nullptr);
    if (!top) return Fail("no such window");
    return ClickTab(top, std::atoi(argv[3])) ? 0 : Fail("no such tab");
  }
  if (command == "post" && argc == 4) {
    HWND top = FindWindowA(argv[2], nullptr);
    if (!top) return Fail("no such window");
    return PostMessageA(top, static_cast<UINT>(std::strtoul(argv[3], nullptr, 10)), 0, 0) ? 0 : Fail("not posted");
  }
  if (command == "memo" && argc == 4) {
    HWND top = TopWindow(argv[2], nullptr);
    if (!top) return Fail("no such window");
    return SaveMemoText(top, argv[3]) ? 0 : Fail("no visible memo");
  }
  if (command == "syscommand" && argc == 4) {
    // Wine keeps menus inside their process, so the item is chosen by its id,
    // as the system menu itself sends it.
    HWND top = TopWindow(argv[2], nullptr);
    if (!top) return Fail("no such window");
    const WPARAM id = std::strtoul(argv[3], nullptr, 0);
    return PostMessageA(top, WM_SYSCOMMAND, id, 0) ? 0 : Fail("not posted");
  }
  if (command == "rows" && argc == 4) {
    HWND top = TopWindow(argv[2], nullptr);
    if (!top) return Fail("no such window");
    return SaveListRows(top, argv[3]) ? 0 : Fail("no visible list");
  }
  if (command == "check" && argc == 5) {
    HWND top = TopWindow(argv[2], nullptr);
    if (!top) return Fail("no such window");
    return SetRowCheck(top, argv[3], std::atoi(argv[4]) != 0) ? 0 : Fail("no such row");
  }
  return Fail("unknown command");
}
