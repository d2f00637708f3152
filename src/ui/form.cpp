/*
 * Creates top-level windows and carries their messages to the objects that own the controls, menu
 * items and timers. Creation has two stages: MakeWindow makes the hidden window, and Complete adds
 * the controls and runs the creation handler, at once or when the window is first shown. The
 * window finds its Form through its user data; a panel stores its form there too, so notifications
 * from either end in RouteChildMessage, which looks up the target in the form's maps. Those maps
 * hold plain pointers, so components must be unregistered before they die.
 */
#include "ui/form.h"

#include "ui/program_icon.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>

#include "ui/menu.h"
#include "ui/status_bar.h"
#include "ui/timer.h"

namespace norvane::ui {
namespace {

constexpr const char* kPanelClass = "NorvanePanel";
// Marks our top-level windows, so the message loop can give them dialog keys.
constexpr const char* kFormProperty = "NorvaneForm";

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      // The user data holds the owning Form, not the Panel. It is zero until Panel::Create stores
      // it, so messages sent while the window is being created get default handling.
      if (auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))) {
        try {
          LRESULT result = 0;
          if (form->RouteChildMessage(message, wParam, lParam, result)) return result;
        } catch (const std::exception& e) {
          form->ReportError(e.what());
          return 0;
        } catch (...) {
          form->ReportError("Unknown error");
          return 0;
        }
      }
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterFormClass(const std::string& name, WNDPROC proc) {
  static std::set<std::string> registered;
  if (registered.count(name)) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  // The program's shield in the title bar, the task bar and Alt+Tab.
  wc.hIcon = ProgramIcon(GetSystemMetrics(SM_CXICON));
  wc.hIconSm = ProgramIcon(GetSystemMetrics(SM_CXSMICON));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // Win32 takes a system color index plus one here, so that index 0 is not mistaken for a null
  // brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name.c_str();
  // A class that already exists counts as registered. The name is remembered only after success,
  // so a failed registration is tried again on the next call.
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw std::runtime_error("Cannot register window class " + name);
  registered.insert(name);
}

DWORD StyleFor(const FormOptions& o) {
  // WS_VISIBLE is left out on purpose: the window must stay hidden until its controls exist.
  // FixedSingle adds nothing here or in ExStyleFor, since WS_CAPTION already brings a thin border.
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (o.frame == Frame::Sizeable) style |= WS_THICKFRAME;
  if (o.minimizeBox) style |= WS_MINIMIZEBOX;
  if (o.maximizeBox) style |= WS_MAXIMIZEBOX;
  return style;
}

DWORD ExStyleFor(const FormOptions& o) {
  DWORD ex = WS_EX_CONTROLPARENT;
  if (o.frame == Frame::FixedDialog) ex |= WS_EX_DLGMODALFRAME;
  if (o.topMost) ex |= WS_EX_TOPMOST;
  return ex;
}

// The outer rectangle of a window whose client area has the size asked (menu
// bar included when it has one), placed as asked; CW_USEDEFAULT where the
// system chooses.
RECT PlacedRect(const FormOptions& o, DWORD style, DWORD exStyle, bool hasMenu, HWND owner) {
  RECT r{0, 0, o.clientWidth, o.clientHeight};
  AdjustWindowRectEx(&r, style, hasMenu, exStyle);
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  // Only differences matter to the callers: right minus left still gives w, while left and top
  // stay CW_USEDEFAULT for CreateWindowEx.
  if (o.placement == Placement::Default) return {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT + w, CW_USEDEFAULT + h};
  RECT area{};
  // OwnerCenter without an owner falls back to the work area of the screen.
  if (o.placement == Placement::OwnerCenter && owner) {
    GetWindowRect(owner, &area);
  } else {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  }
  // In an area from 0 to 1000, a window 300 wide starts at (1000 - 300) / 2 = 350. One 1200 wide
  // would start at -100 and is moved to 0, which keeps its left edge and title bar on the screen.
  const LONG x = std::max(0L, area.left + (area.right - area.left - w) / 2);
  const LONG y = std::max(0L, area.top + (area.bottom - area.top - h) / 2);
  return {x, y, x + w, y + h};
}

}  // namespace

void InitializeWindowing() {
  static bool done = false;
  if (done) return;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                           ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);
  RegisterFormClass(kPanelClass, PanelProc);
  // Set last, so that an exception from the registration leaves the next call to try again.
  done = true;
}

Form::~Form() {
  if (!hwnd_) return;
  // The derived part is gone: let no message reach HandleMessage any more.
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  RemovePropA(hwnd_, kFormProperty);
  // With the user data cleared, WindowProc passes the messages of the destruction to
  // DefWindowProc. The font goes after the window, which was given it with WM_SETFONT.
  DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
}

void Form::Create(const FormOptions& options, HWND owner) {
  MakeWindow(options, owner);
  Complete();
}

void Form::CreateDeferred(const FormOptions& options, HWND owner) { MakeWindow(options, owner); }

void Form::MakeWindow(const FormOptions& options, HWND owner) {
  InitializeWindowing();
  options_ = options;
  owner_ = owner;
  RegisterFormClass(options.className, WindowProc);
  // Made in its place: under Wine each later move or resize of a top-level
  // window costs about two milliseconds.
  const RECT r = PlacedRect(options, StyleFor(options), ExStyleFor(options), false, owner);
  // The last argument comes back in WM_NCCREATE, where WindowProc links window and object. So
  // hwnd_ is set, and HandleMessage already runs, before this call returns.
  hwnd_ = CreateWindowExA(ExStyleFor(options), options.className.c_str(), options.caption.c_str(), StyleFor(options),
                          r.left, r.top, r.right - r.left, r.bottom - r.top, owner, nullptr, GetModuleHandleA(nullptr),
                          this);
  if (!hwnd_) throw std::runtime_error("Cannot create window " + options.className);
  Place();
  SetPropA(hwnd_, kFormProperty, reinterpret_cast<HANDLE>(1));
  font_ = CreateFontA(options.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, options.fontCharset,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                      options.fontFace.c_str());
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void Form::Complete() {
  if (complete_ || !hwnd_) return;
  // Set before the controls are made, so that a nested call, for example from WM_SHOWWINDOW during
  // creation, returns at once instead of making them twice.
  complete_ = true;
  CreateControls();
  // After the controls: a main menu made with them takes room from the client area.
  Place();
  try {
    // Runs while created_ is still false, so a size change made by the handler does not call
    // FormResize.
    FormCreate();
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
  // Sizing during creation is no user's resize.
  created_ = true;
}

void Form::ApplyClientSize(int width, int height) {
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE)), GetMenu(hwnd_) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE)));
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::Place() {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE));
  const RECT wanted = PlacedRect(options_, style, exStyle, GetMenu(hwnd_) != nullptr, owner_);
  RECT now{};
  GetWindowRect(hwnd_, &now);
  const int width = wanted.right - wanted.left, height = wanted.bottom - wanted.top;
  // With default placement the system chose the position, so only the size is compared and
  // corrected; the other placements compare the whole rectangle.
  if (options_.placement == Placement::Default) {
    if (now.right - now.left != width || now.bottom - now.top != height)
      SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (!EqualRect(&now, &wanted)) {
    SetWindowPos(hwnd_, nullptr, wanted.left, wanted.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Form::SetClientSize(int width, int height) { ApplyClientSize(width, height); }

SIZE Form::ClientSize() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  return {r.right - r.left, r.bottom - r.top};
}

void Form::Show() {
  Complete();
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

void Form::Hide() { ShowWindow(hwnd_, SW_HIDE); }

bool Form::Visible() const { return IsWindowVisible(hwnd_) != FALSE; }

void Form::Close() {
  // A window whose controls were never made was never shown: nothing to ask.
  if (!complete_) return;
  if (!FormCloseQuery()) return;
  FormClose();
  // The window is hidden, not destroyed, so Show can bring the same form back with its controls
  // and their contents. FormClose runs before this, while the window is still in its former state.
  Hide();
  if (options_.isMainWindow) PostQuitMessage(0);
}

std::string Form::Caption() const {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd_)) + 1, '\0');
  // The buffer has one extra place for the NUL, and the count returned excludes it: "Tools" needs
  // 6 characters and is cut back to 5. An empty caption or a failure gives an empty string.
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Form::SetCaption(const std::string& caption) { SetWindowTextA(hwnd_, caption.c_str()); }
void Form::SetEnabled(bool enabled) { EnableWindow(hwnd_, enabled); }
bool Form::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }

void Form::SetMainMenu(Menu& menu) {
  SetMenu(hwnd_, menu.handle());
  menu.MarkAttached();
  // The menu bar takes its height from the client area, so the window is enlarged to give the
  // client area back the size in the options.
  ApplyClientSize(options_.clientWidth, options_.clientHeight);
}

Component* Form::FindComponent(const std::string& name) const {
  for (Component* c : components_)
    if (c->name() == name) return c;
  return nullptr;
}

void Form::ReportError(const std::string& text) { interaction_.ReportError(hwnd_, text); }

int Form::RegisterComponent(Component& component) {
  components_.push_back(&component);
  return nextControlId_++;
}

void Form::UnregisterComponent(Component& component) {
  // Removes the pointer from the component list and each window bound to it from the control map.
  // Menu items and timers have maps of their own, which are cleared through UnbindMenuItem and
  // UnbindTimer.
  components_.erase(std::remove(components_.begin(), components_.end(), &component), components_.end());
  for (auto it = controls_.begin(); it != controls_.end();) {
    if (it->second == &component) it = controls_.erase(it);
    else ++it;
  }
}

void Form::BindWindow(HWND hwnd, Control& control) { controls_[hwnd] = &control; }

int Form::BindTimer(Timer& timer) {
  const int id = nextTimerId_++;
  timers_[id] = &timer;
  return id;
}

bool Form::RouteChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Returning false means nobody took the message, and the caller then gives it to DefWindowProc.
  // With true, result is what the window procedure returns; it stays 0 unless OnNotify changes it.
  result = 0;
  switch (message) {
    case WM_COMMAND: {
      // A control's notification carries its window in lParam and the code in the high word of
      // wParam. With lParam zero the command comes from a menu, and the low word is the item's id.
      if (lParam) {
        auto it = controls_.find(reinterpret_cast<HWND>(lParam));
        if (it == controls_.end()) return false;
        // The handler may unregister components and so erase this entry; the iterator is not used
        // after the call.
        it->second->OnCommand(HIWORD(wParam));
        return true;
      }
      auto it = menuItems_.find(LOWORD(wParam));
      if (it == menuItems_.end()) return false;
      it->second->Click();
      return true;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      auto it = controls_.find(header->hwndFrom);
      return it != controls_.end() && it->second->OnNotify(header, result);
    }
    case WM_CONTEXTMENU: {
      auto it = controls_.find(reinterpret_cast<HWND>(wParam));
      if (it == controls_.end() || !it->second->popupMenu) return false;
      // The signed macros matter: coordinates can be negative on a monitor left of or above the
      // primary one, and the keyboard case arrives as -1, -1.
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (at.x == -1 && at.y == -1) {   // from the keyboard: under the control's corner
        RECT r{};
        GetWindowRect(it->second->hwnd(), &r);
        at = {r.left + 8, r.top + 8};
      }
      it->second->popupMenu->Popup(at.x, at.y);
      return true;
    }
    case WM_TIMER: {
      auto it = timers_.find(static_cast<int>(wParam));
      if (it == timers_.end()) return false;
      it->second->Tick();
      return true;
    }
  }
  return false;
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
    case WM_TIMER: {
      LRESULT result = 0;
      if (RouteChildMessage(message, wParam, lParam, result)) return result;
      break;
    }
    case WM_SYSCOMMAND: {
      // The system uses the low four bits of the command itself, so they are masked off.
      // NextSystemMenuId steps by 0x10 to keep them zero: the first id is 0x0110, and 0x0113 would
      // still find it.
      auto it = systemMenuItems_.find(static_cast<int>(wParam & 0xFFF0));
      if (it != systemMenuItems_.end()) {
        it->second->Click();
        return 0;
      }
      break;
    }
    case WM_SHOWWINDOW:
      if (wParam) {
        Complete();   // however it is shown
        FormShow();
      }
      break;
    case WM_SIZE:
      // The status bar is laid out first, so FormResize sees it in its new place. This also
      // happens during creation, when FormResize is held back.
      if (statusBar_) statusBar_->Layout();
      if (created_) FormResize();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) FormActivate();
      break;
    case WM_CLOSE:
      Close();
      // Returning here keeps the message from DefWindowProc, which would destroy the window even
      // when FormCloseQuery refused.
      return 0;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Form* self = nullptr;
  if (message == WM_NCCREATE) {
    // The first message that carries the object. Those that arrive earlier, such as
    // WM_GETMINMAXINFO, find no user data and get default handling below.
    self = static_cast<Form*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Form*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (const std::exception& e) {
    // The exception must stop here, because it may not unwind through the system code that called
    // this procedure. The message then counts as handled, with result 0.
    self->ReportError(e.what());
  } catch (...) {
    self->ReportError("Unknown error");
  }
  return 0;
}

bool IsForm(HWND hwnd) { return hwnd && GetPropA(hwnd, kFormProperty) != nullptr; }

void Panel::Create(Container& parent, const std::string& name, const std::string& caption, const Bounds& bounds,
                   ComponentKind kind) {
  caption_ = caption;
  CreateWindowed(parent, kind, name, kPanelClass, {}, WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, bounds);
  // Must follow CreateWindowed, which makes the window. From here on PanelProc can pass the
  // notifications of the panel's children to the form, so children should be created only after
  // this.
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form_));
}

}  // namespace norvane::ui
