// Main menus, pop-up menus and the window's system menu. Items are components of
// their form (the language files translate menu captions too); a click reaches the
// item's onClick through the form's WM_COMMAND or WM_SYSCOMMAND.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/ui_handles.h"

namespace norvane::ui {

class Menu;

class MenuItem : public Component {
 public:
  ~MenuItem() override;
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& caption) override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  int id() const { return id_; }
  Menu* submenu() const { return submenu_.get(); }
  // What a user's click does.
  void Click() {
    if (onClick && enabled_) onClick();
  }
  std::function<void()> onClick;

 private:
  friend class Menu;
  HMENU owner_ = nullptr;
  int id_ = 0;
  std::string caption_;
  bool enabled_ = true;
  bool checked_ = false;
  std::unique_ptr<Menu> submenu_;
};

class Menu {
 public:
  enum class Type { Bar, Popup, System };

  Menu() = default;
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  ~Menu();

  // A bar is attached with Form::SetMainMenu; the system menu is the form's own.
  void Create(Form& form, Type type);
  MenuItem& Add(const std::string& name, const std::string& caption, std::function<void()> onClick = {});
  Menu& AddSubmenu(const std::string& name, const std::string& caption);
  void AddSeparator();
  // Shows a pop-up menu at screen coordinates; the chosen item's onClick runs.
  void Popup(int x, int y);

  HMENU handle() const { return menu_; }
  const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
  std::function<void()> onPopup;
  // A window or parent menu now destroys it with itself.
  void MarkAttached() { owned_.Release(); }

 private:
  Form* form_ = nullptr;
  HMENU menu_ = nullptr;
  UniqueMenu owned_;   // menu_ until something takes it over; the system menu is the window's
  Type type_ = Type::Popup;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace norvane::ui
