/*
 * Wraps native Windows controls as components of a form. Each Create passes its window class and
 * styles to CreateWindowed, which registers the component, creates the window and subclasses it.
 * From then on mouse and enable messages pass through SubclassProc to the handlers, while clicks
 * and text changes arrive as notification codes in OnCommand. State such as captions, ticks and
 * positions is kept in the window itself and asked for each time, so the accessors need a created
 * window.
 */
#include "ui/control.h"

#include <commctrl.h>
#include <windowsx.h>

#include <exception>
#include <stdexcept>

#include "ui/form.h"

namespace norvane::ui {

// Registers a component without creating a window; CreateWindowed does the same steps itself
// because it also needs the id that the form returns.
void Component::Register(Form& form, ComponentKind kind, const std::string& name) {
  form_ = &form;
  kind_ = kind;
  name_ = name;
  form.RegisterComponent(*this);
}

Control::~Control() {
  if (!hwnd_) return;
  // The subclass goes first, so the messages sent by DestroyWindow below no longer reach an object
  // that is being destroyed.
  RemoveWindowSubclass(hwnd_, SubclassProc, 1);
  if (form_) form_->UnregisterComponent(*this);
  // The window may already be gone, since Windows destroys child windows together with their
  // parent.
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void Control::CreateWindowed(Container& parent, ComponentKind kind, const std::string& name, const char* windowClass,
                             const std::string& text, DWORD style, DWORD exStyle, const Bounds& b) {
  Form& form = parent.OwnerForm();
  form_ = &form;
  kind_ = kind;
  name_ = name;
  // Registration comes before creation because the id is passed to CreateWindowExA as the child
  // window's identifier.
  id_ = form.RegisterComponent(*this);
  hwnd_ = CreateWindowExA(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, b.x, b.y, b.width,
                          b.height, parent.ContainerHandle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                          GetModuleHandleA(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("Cannot create control " + name);
  form.BindWindow(hwnd_, *this);
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form.font()), FALSE);
  // Subclassing comes last, so messages sent during creation and the first WM_SETFONT do not run
  // the handlers.
  SetWindowSubclass(hwnd_, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Control::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR data) {
  auto* self = reinterpret_cast<Control*>(data);
  // WM_NCDESTROY is the last message a window gets, so the subclass is taken off here. hwnd_ keeps
  // its old value, which is why the destructor asks IsWindow.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, SubclassProc, 1);
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  // The control handles the message first and its result is returned whatever the handlers do. For
  // a button this means a click is reported before onMouseUp runs.
  const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
  // An exception must not travel out through the window procedure into Windows, so it ends here
  // and is reported through the form.
  try {
    switch (message) {
      case WM_MOUSEMOVE:
        // A handler for mouse moves takes the place of the hint: a control that has one does not
        // send its hint to the form.
        if (self->onMouseMove) {
          self->onMouseMove();
        } else if (self->showHint && !self->hint.empty() && self->hint != kNoTranslationHint && self->form_ &&
                   self->form_->onHint) {
          self->form_->onHint(self->hint);
        }
        break;
      case WM_ENABLE:
        if (self->onEnabledChanged) self->onEnabledChanged(wParam != 0);
        break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
        if (self->onMouseUp) {
          const int button = message == WM_LBUTTONUP ? 0 : message == WM_RBUTTONUP ? 1 : 2;
          // The coordinates are relative to the control and signed: they can be negative when the
          // mouse is captured and released outside it.
          self->onMouseUp(button, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        }
        break;
    }
  } catch (const std::exception& e) {
    if (self->form_) self->form_->ReportError(e.what());
  } catch (...) {
    if (self->form_) self->form_->ReportError("Unknown error");
  }
  return result;
}

bool Control::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
void Control::SetEnabled(bool enabled) { EnableWindow(hwnd_, enabled); }
// Reads the control's own style bit. IsWindowVisible would also answer false while a parent, such
// as a page, is hidden.
bool Control::Visible() const { return (GetWindowLongPtrA(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }
void Control::SetVisible(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE); }

std::string Control::Caption() const {
  // One byte more than the length leaves room for the terminating zero, and the count actually
  // copied then sets the size: "Stop" needs 5 bytes and is cut back to 4.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd_)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Control::SetCaption(const std::string& text) { SetWindowTextA(hwnd_, text.c_str()); }
void Control::SetFont(HFONT font) { SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

void Control::SetBounds(const Bounds& b) {
  SetWindowPos(hwnd_, nullptr, b.x, b.y, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::Focus() { SetFocus(hwnd_); }

void Label::Create(Container& parent, const std::string& name, const std::string& caption, const Bounds& bounds,
                   DWORD extraStyle) {
  // SS_NOTIFY: without it a static control is transparent to the mouse and shows no hint.
  CreateWindowed(parent, ComponentKind::Label, name, "STATIC", caption, SS_LEFT | SS_NOTIFY | extraStyle, 0, bounds);
}

void Button::Create(Container& parent, const std::string& name, const std::string& caption, const Bounds& bounds) {
  CreateWindowed(parent, ComponentKind::Button, name, "BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP, 0, bounds);
}

void Button::OnCommand(WORD code) {
  if (code == BN_CLICKED && onClick) onClick();
}

void CheckBox::Create(Container& parent, const std::string& name, const std::string& caption, const Bounds& bounds,
                      bool checked) {
  // An automatic check box changes its tick before it sends BN_CLICKED, so onClick already sees
  // the new state in Checked().
  CreateWindowed(parent, ComponentKind::CheckBox, name, "BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP, 0, bounds);
  SetChecked(checked);
}

bool CheckBox::Checked() const { return Button_GetCheck(hwnd_) == BST_CHECKED; }
// Setting the tick from code sends no BN_CLICKED, so onClick does not run.
void CheckBox::SetChecked(bool checked) { Button_SetCheck(hwnd_, checked ? BST_CHECKED : BST_UNCHECKED); }

void CheckBox::OnCommand(WORD code) {
  if (code == BN_CLICKED && onClick) onClick();
}

void GroupBox::Create(Container& parent, const std::string& name, const std::string& caption, const Bounds& bounds) {
  // A group box draws only its frame and caption. Transparent, it is left out of
  // its parent's clipping, so a form (which clips its children) still paints
  // the face colour inside the frame instead of leaving it unpainted.
  CreateWindowed(parent, ComponentKind::GroupBox, name, "BUTTON", caption, BS_GROUPBOX, WS_EX_TRANSPARENT, bounds);
}

void Memo::Create(Container& parent, const std::string& name, const Bounds& bounds, bool readOnly) {
  CreateWindowed(parent, ComponentKind::Memo, name, "EDIT", {},
                 ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP | (readOnly ? ES_READONLY : 0),
                 WS_EX_CLIENTEDGE, bounds);
  // The default limit of 32 KiB would cut long scan logs.
  SendMessageA(hwnd_, EM_SETLIMITTEXT, 0, 0);
}

// Breaks go between lines only, so "a" and "b" become "a\r\nb" with no break at the end.
void Memo::SetLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  SetCaption(text);
}

std::vector<std::string> Memo::Lines() const {
  std::vector<std::string> lines;
  const std::string text = Caption();
  // Empty text gives no lines, so a memo set to a single empty line reads back as none.
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    // Only the pair "\r\n" separates lines. Text that ends with it yields a last empty line:
    // "a\r\n" gives "a" and "".
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void Memo::AddLine(const std::string& line) {
  const int length = GetWindowTextLengthA(hwnd_);
  // The break goes before the new line, and only when there is text already, so the first line
  // does not leave a blank one above it.
  const std::string piece = (length ? "\r\n" : "") + line;
  // An empty selection at the end turns the replacement into an append, without setting the whole
  // text again; FALSE keeps it out of the undo buffer.
  SendMessageA(hwnd_, EM_SETSEL, length, length);
  SendMessageA(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
}

void Memo::AddLines(const std::vector<std::string>& lines) {
  // An empty list adds nothing, whereas AddLine with an empty string adds a break to a memo that
  // has text.
  if (lines.empty()) return;
  std::string joined = lines.front();
  for (std::size_t i = 1; i < lines.size(); ++i) joined += "\r\n" + lines[i];
  // Joined first, the lines take a single insertion instead of one for each.
  AddLine(joined);
}

void Edit::Create(Container& parent, const std::string& name, const std::string& text, const Bounds& bounds,
                  bool readOnly) {
  CreateWindowed(parent, ComponentKind::Edit, name, "EDIT", text,
                 ES_AUTOHSCROLL | WS_TABSTOP | (readOnly ? ES_READONLY : 0), WS_EX_CLIENTEDGE, bounds);
}

void Edit::OnCommand(WORD code) {
  // A single-line edit also sends EN_CHANGE when its text is set from code, so SetCaption can lead
  // to onChange; a handler that sets the caption must allow for that.
  if (code == EN_CHANGE && onChange) onChange();
}

void ProgressBar::Create(Container& parent, const std::string& name, const Bounds& bounds, int minimum,
                         int maximum) {
  CreateWindowed(parent, ComponentKind::ProgressBar, name, PROGRESS_CLASSA, {}, 0, 0, bounds);
  // The 32-bit form of the message takes limits beyond the 16 bits of PBM_SETRANGE.
  SendMessageA(hwnd_, PBM_SETRANGE32, minimum, maximum);
}

void ProgressBar::SetPosition(int position) { SendMessageA(hwnd_, PBM_SETPOS, position, 0); }
int ProgressBar::Position() const { return static_cast<int>(SendMessageA(hwnd_, PBM_GETPOS, 0, 0)); }

void Picture::Create(Container& parent, const std::string& name, const Bounds& bounds, HICON icon) {
  CreateWindowed(parent, ComponentKind::Picture, name, "STATIC", {}, SS_ICON | SS_CENTERIMAGE, 0, bounds);
  // The control only shows the icon; neither it nor the destructor frees the handle, which must
  // stay valid while it is shown.
  SendMessageA(hwnd_, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

}  // namespace norvane::ui
