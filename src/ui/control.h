// Child-window controls: one small class per kind, each a thin owner of its HWND
// with callback members that the form sets. A control destroys its window itself.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/component.h"

namespace norvane::ui {

class Menu;

// Where a control lives: the form itself or one of its pages.
class Container {
 public:
  virtual ~Container() = default;
  virtual Form& OwnerForm() = 0;
  virtual HWND ContainerHandle() const = 0;
};

class Control : public Component {
 public:
  ~Control() override;

  HWND hwnd() const { return hwnd_; }
  int id() const { return id_; }
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetVisible(bool visible);
  std::string Caption() const override;
  void SetCaption(const std::string& text) override;
  void SetFont(HFONT font);
  void SetBounds(const Bounds& bounds);
  void Focus();

  // Mouse moved over the control (also used for hints to a status panel).
  std::function<void()> onMouseMove;
  // The control became enabled or disabled, whoever changed it.
  std::function<void(bool enabled)> onEnabledChanged;
  std::function<void(int button, int x, int y)> onMouseUp;
  // Pop-up menu shown on a right click or the context-menu key.
  Menu* popupMenu = nullptr;

  // Called by the form for notifications addressed to this control.
  virtual void OnCommand(WORD) {}
  virtual bool OnNotify(NMHDR*, LRESULT&) { return false; }

 protected:
  void CreateWindowed(Container& parent, ComponentKind kind, const std::string& name, const char* windowClass,
                      const std::string& text, DWORD style, DWORD exStyle, const Bounds& bounds);

  HWND hwnd_ = nullptr;
  int id_ = 0;

 private:
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
};

class Label : public Control {
 public:
  void Create(Container& parent, const std::string& name, const std::string& caption, const Bounds& bounds,
              DWORD extraStyle = 0);
};

class Button : public Control {
 public:
  void Create(Container& parent, const std::string& name, const std::string& caption, const Bounds& bounds);
  void Click() { if (onClick && Enabled()) onClick(); }   // what a user's click does
  std::function<void()> onClick;
  void OnCommand(WORD code) override;
};

class CheckBox : public Control {
 public:
  void Create(Container& parent, const std::string& name, const std::string& caption, const Bounds& bounds,
              bool checked = false);
  bool Checked() const;
  void SetChecked(bool checked);
  std::function<void()> onClick;
  void OnCommand(WORD code) override;
};

// A frame with a caption. It is a sibling of the controls drawn inside it, so
// their notifications still reach the form.
class GroupBox : public Control {
 public:
  void Create(Container& parent, const std::string& name, const std::string& caption, const Bounds& bounds);
};

// Multi-line text with a vertical scroll bar.
class Memo : public Control {
 public:
  void Create(Container& parent, const std::string& name, const Bounds& bounds, bool readOnly);
  std::string Text() const { return Caption(); }
  void SetText(const std::string& text) { SetCaption(text); }
  void SetLines(const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;
  void AddLine(const std::string& line);
  // Several lines at once, with one update of the control.
  void AddLines(const std::vector<std::string>& lines);
  void Clear() { SetCaption({}); }
};

class Edit : public Control {
 public:
  void Create(Container& parent, const std::string& name, const std::string& text, const Bounds& bounds,
              bool readOnly = false);
  std::string Text() const { return Caption(); }
  void SetText(const std::string& text) { SetCaption(text); }
  std::function<void()> onChange;
  void OnCommand(WORD code) override;
};

class ProgressBar : public Control {
 public:
  void Create(Container& parent, const std::string& name, const Bounds& bounds, int minimum = 0, int maximum = 100);
  void SetPosition(int position);
  int Position() const;
};

// A static icon; the pictures of the forms.
class Picture : public Control {
 public:
  void Create(Container& parent, const std::string& name, const Bounds& bounds, HICON icon);
};

}  // namespace norvane::ui
