// startupfloor: the least a window of the main window's kind costs to come up
// under Wine, for scripts/bench-startup to measure norvane.exe against. One
// top-level window with a tab control, a list view, a status bar and twelve
// buttons, made with the common controls the program uses (the same manifest)
// and shown at once; it does nothing else and ends when it is closed.
#include <windows.h>
#include <commctrl.h>

namespace {

constexpr const char* kClassName = "NvStartupFloor";

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);

  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, kClassName, "Start-up floor", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                                CW_USEDEFAULT, 611, 330, nullptr, nullptr, instance, nullptr);

  HWND tabs = Child(window, WC_TABCONTROLA, "", WS_CLIPSIBLINGS, 120, 4, 480, 270);
  const char* const pages[] = {"Welcome", "Scan", "Tasks"};
  for (int i = 0; i < 3; ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(pages[i]);
    SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  HWND list = Child(window, WC_LISTVIEWA, "", WS_BORDER | LVS_REPORT, 130, 34, 460, 230);
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 300;
  column.pszText = const_cast<char*>("Name");
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  for (int i = 0; i < 12; ++i) {
    Child(window, "BUTTON", "Button", BS_PUSHBUTTON, 6, 4 + i * 23, 105, 22);
  }
  Child(window, STATUSCLASSNAMEA, "Ready", 0, 0, 0, 0, 0);

  ShowWindow(window, SW_SHOWNORMAL);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
