// Owners of the window layer's own handles: fonts, image lists and menus.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "base/unique_handle.h"

namespace norvane::ui {

// Gives UniqueHandle the empty value and the release call for fonts, image lists and menus, null
// being the empty value for all three.
struct FontHandleTraits {
  using Handle = HFONT;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { DeleteObject(h); }
};
struct ImageListHandleTraits {
  using Handle = HIMAGELIST;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ImageList_Destroy(h); }
};
struct MenuHandleTraits {
  using Handle = HMENU;
  static Handle Invalid() noexcept { return nullptr; }
  // DestroyMenu takes submenus along; a menu attached to a window is destroyed with that window
  // and must not be owned here then.
  static void Close(Handle h) noexcept { DestroyMenu(h); }
};

using UniqueFont = UniqueHandle<FontHandleTraits>;
using UniqueImageList = UniqueHandle<ImageListHandleTraits>;
using UniqueMenu = UniqueHandle<MenuHandleTraits>;

}  // namespace norvane::ui
