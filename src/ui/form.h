// A top-level window of the program. Derived classes (TForm1, TForm9...) hold their
// controls as members, build them in CreateControls and put their handlers in the
// virtual FormCreate, FormShow... One static window procedure forwards every message
// to HandleMessage inside a try/catch: no exception leaves a window procedure; it is
// shown through the seam with its own text, as the application does for any error.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/control.h"
#include "ui/interaction.h"

namespace norvane::ui {

class MenuItem;
class Timer;
class StatusBar;

enum class Frame {
  FixedDialog,   // fixed size, dialog border
  FixedSingle,   // fixed size, single border
  Sizeable,
};

enum class Placement { Default, ScreenCenter, OwnerCenter };

struct FormOptions {
  std::string className;      // the window class, named as the form: "TForm1"
  std::string caption;
  Frame frame = Frame::FixedDialog;
  int clientWidth = 300;
  int clientHeight = 200;
  bool minimizeBox = true;
  bool maximizeBox = false;
  bool topMost = false;
  Placement placement = Placement::ScreenCenter;
  // Closing the main window ends the message loop; closing any other only hides it.
  bool isMainWindow = false;
  std::string fontFace = "Verdana";
  int fontHeight = -11;
  BYTE fontCharset = EASTEUROPE_CHARSET;
};

inline FormOptions MakeFormOptions(std::string className, std::string caption, Frame frame, int clientWidth,
                                   int clientHeight) {
  FormOptions o;
  o.className = std::move(className);
  o.caption = std::move(caption);
  o.frame = frame;
  o.clientWidth = clientWidth;
  o.clientHeight = clientHeight;
  return o;
}

class Form : public Container {
 public:
  explicit Form(Interaction& interaction) : interaction_(interaction) {}
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  ~Form() override;

  // Creates the window hidden, its controls (CreateControls) and then runs the
  // creation handler. An error in the handler is shown and the window still exists.
  void Create(const FormOptions& options, HWND owner = nullptr);
  // Creates only the hidden top-level window: it has its caption and size, can be
  // found and answers its messages, but its controls and creation handler wait
  // for Complete(), which Show() calls first. Each control is a window of its
  // own, and under Wine each costs about a millisecond to make.
  void CreateDeferred(const FormOptions& options, HWND owner = nullptr);
  // Creates the controls and runs the creation handler of a deferred window;
  // does nothing once they exist.
  void Complete();
  // The controls exist: made by Create, or by Complete after CreateDeferred.
  bool IsComplete() const { return complete_; }

  HWND hwnd() const { return hwnd_; }
  Form& OwnerForm() override { return *this; }
  HWND ContainerHandle() const override { return hwnd_; }
  Interaction& interaction() const { return interaction_; }
  HFONT font() const { return font_; }

  void Show();
  void Hide();
  bool Visible() const;
  // As the close box does: FormCloseQuery, FormClose, then hide (or end the loop
  // for the main window).
  void Close();
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  void SetEnabled(bool enabled);
  bool Enabled() const;
  void SetClientSize(int width, int height);
  SIZE ClientSize() const;
  void SetMainMenu(Menu& menu);

  // Every control, menu item and timer, in the order they were created.
  const std::vector<Component*>& components() const { return components_; }
  Component* FindComponent(const std::string& name) const;

  // Where the hints of controls that show hints go (a status panel, usually).
  std::function<void(const std::string&)> onHint;

  // Shows an error that reached this window's edge.
  void ReportError(const std::string& text);

  // Bookkeeping used by the controls, menus and timers.
  int RegisterComponent(Component& component);
  void UnregisterComponent(Component& component);
  void BindWindow(HWND hwnd, Control& control);
  int NextMenuId() { return nextMenuId_++; }
  int NextSystemMenuId() { return nextSystemMenuId_ += 0x10; }
  void BindMenuItem(int id, MenuItem& item) { menuItems_[id] = &item; }
  void BindSystemMenuItem(int id, MenuItem& item) { systemMenuItems_[id] = &item; }
  void UnbindMenuItem(int id) { menuItems_.erase(id); systemMenuItems_.erase(id); }
  int BindTimer(Timer& timer);
  void UnbindTimer(int id) { timers_.erase(id); }
  void SetStatusBar(StatusBar* bar) { statusBar_ = bar; }

  // Routes a child's notification (from the form or one of its pages) to its control.
  bool RouteChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 protected:
  // The design: create the controls, in creation order.
  virtual void CreateControls() {}
  virtual void FormCreate() {}
  virtual void FormShow() {}
  virtual void FormClose() {}
  // Asked before a close: false keeps the window open.
  virtual bool FormCloseQuery() { return true; }
  virtual void FormResize() {}
  virtual void FormActivate() {}
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The hidden top-level window with its font, without controls.
  void MakeWindow(const FormOptions& options, HWND owner);
  void ApplyClientSize(int width, int height);
  // The client size and place the options ask for; moves the window only
  // when it is not there yet.
  void Place();

  Interaction& interaction_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  FormOptions options_;
  std::vector<Component*> components_;
  std::map<HWND, Control*> controls_;
  std::map<int, MenuItem*> menuItems_;
  std::map<int, MenuItem*> systemMenuItems_;
  std::map<int, Timer*> timers_;
  StatusBar* statusBar_ = nullptr;
  HWND owner_ = nullptr;
  bool complete_ = false;
  bool created_ = false;
  int nextControlId_ = 100;
  int nextMenuId_ = 20000;
  int nextSystemMenuId_ = 0x0100;
  int nextTimerId_ = 1;
};

// A plain child window that holds controls: a page of a page control, or a panel
// (kind Panel) whose caption the language files may carry but which draws none.
// It passes its children's notifications on to the form.
class Panel : public Control, public Container {
 public:
  void Create(Container& parent, const std::string& name, const std::string& caption, const Bounds& bounds,
              ComponentKind kind = ComponentKind::Page);
  Form& OwnerForm() override { return *form_; }
  HWND ContainerHandle() const override { return hwnd_; }
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }

 private:
  std::string caption_;   // a page's name; not drawn
};

// True for the top-level windows of our forms.
bool IsForm(HWND hwnd);

// Registers the window classes of the layer and loads the common controls (once).
void InitializeWindowing();

}  // namespace norvane::ui
