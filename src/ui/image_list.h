// An owned image list of small icons for list views and menus.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ui/ui_handles.h"

namespace norvane::ui {

class ImageList {
 public:
  ImageList() = default;
  ImageList(int width, int height) : list_(ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 8, 8)) {}

  // The new image's index, or -1 when the list does not take the icon.
  int AddIcon(HICON icon) { return ImageList_AddIcon(list_.Get(), icon); }
  int Count() const { return ImageList_GetImageCount(list_.Get()); }
  HIMAGELIST handle() const { return list_.Get(); }

 private:
  UniqueImageList list_;
};

}  // namespace norvane::ui
