/*
 * Builds menus from Win32 menu handles and keeps an item object for each command or submenu.
 * Create picks the handle and must come before anything is added. Add takes an id from the form,
 * appends the entry and binds the id to the item, which is how the form finds it on a click. Item
 * setters change both their own field and the native entry, found by that id.
 */
#include "ui/menu.h"

#include "ui/form.h"

namespace norvane::ui {

MenuItem::~MenuItem() {
  if (form_) form_->UnbindMenuItem(id_);
  if (form_) form_->UnregisterComponent(*this);
}

void MenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<char*>(caption_.c_str());
  SetMenuItemInfoA(owner_, static_cast<UINT>(id_), FALSE, &info);
  // A menu bar stays drawn, so a new caption needs a repaint; a pop-up is drawn afresh when it
  // opens.
  if (form_ && GetMenu(form_->hwnd()) == owner_) DrawMenuBar(form_->hwnd());
}

void MenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  EnableMenuItem(owner_, static_cast<UINT>(id_), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MenuItem::SetChecked(bool checked) {
  checked_ = checked;
  CheckMenuItem(owner_, static_cast<UINT>(id_), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// The items unbind from the form before the menu handle goes.
Menu::~Menu() { items_.clear(); }

void Menu::Create(Form& form, Type type) {
  form_ = &form;
  type_ = type;
  switch (type) {
    case Type::Bar: owned_.Reset(CreateMenu()); menu_ = owned_.Get(); break;
    case Type::Popup: owned_.Reset(CreatePopupMenu()); menu_ = owned_.Get(); break;
    // The window owns its system menu, so owned_ stays empty and the destructor leaves that handle
    // alone.
    case Type::System: owned_.Reset(); menu_ = GetSystemMenu(form.hwnd(), FALSE); break;
  }
}

MenuItem& Menu::Add(const std::string& name, const std::string& caption, std::function<void()> onClick) {
  auto item = std::make_unique<MenuItem>();
  // System-menu commands must leave the low four bits free for the system.
  item->id_ = type_ == Type::System ? form_->NextSystemMenuId() : form_->NextMenuId();
  item->owner_ = menu_;
  item->caption_ = caption;
  item->onClick = std::move(onClick);
  AppendMenuA(menu_, MF_STRING, static_cast<UINT_PTR>(item->id_), caption.c_str());
  item->Register(*form_, ComponentKind::MenuItem, name);
  if (type_ == Type::System) form_->BindSystemMenuItem(item->id_, *item);
  else form_->BindMenuItem(item->id_, *item);
  // The vector holds pointers, so the returned reference stays valid when later additions make it
  // grow.
  items_.push_back(std::move(item));
  return *items_.back();
}

Menu& Menu::AddSubmenu(const std::string& name, const std::string& caption) {
  auto item = std::make_unique<MenuItem>();
  item->submenu_ = std::make_unique<Menu>();
  item->submenu_->Create(*form_, Type::Popup);
  item->submenu_->MarkAttached();   // destroyed with this menu
  item->id_ = form_->NextMenuId();
  item->owner_ = menu_;
  item->caption_ = caption;
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  // The submenu entry gets an id as well as a handle, so SetCaption, SetEnabled and SetChecked can
  // find it by command like any other item.
  info.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU;
  info.wID = static_cast<UINT>(item->id_);
  info.hSubMenu = item->submenu_->menu_;
  info.dwTypeData = const_cast<char*>(caption.c_str());
  InsertMenuItemA(menu_, GetMenuItemCount(menu_), TRUE, &info);
  item->Register(*form_, ComponentKind::MenuItem, name);
  items_.push_back(std::move(item));
  return *items_.back()->submenu_;
}

void Menu::AddSeparator() { AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr); }

void Menu::Popup(int x, int y) {
  // Runs before the menu is shown, so the handler can still update its items.
  if (onPopup) onPopup();
  // A pop-up menu only closes properly when its owner is the foreground window.
  SetForegroundWindow(form_->hwnd());
  TrackPopupMenuEx(menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, form_->hwnd(), nullptr);
  // The empty message makes the owner take another turn through its queue, without which the next
  // pop-up may close at once.
  PostMessageA(form_->hwnd(), WM_NULL, 0, 0);
}

}  // namespace norvane::ui
