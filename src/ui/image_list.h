// An owned image list of small icons for list views and menus.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace norvane::ui {

class ImageList {
 public:
  ImageList() = default;
  ImageList(int width, int height) : list_(ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 8, 8)) {}
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;
  ImageList(ImageList&& other) noexcept : list_(other.list_) { other.list_ = nullptr; }
  ImageList& operator=(ImageList&& other) noexcept {
    if (this != &other) {
      if (list_) ImageList_Destroy(list_);
      list_ = other.list_;
      other.list_ = nullptr;
    }
    return *this;
  }
  ~ImageList() {
    if (list_) ImageList_Destroy(list_);
  }

  // The new image's index, or -1 when the list does not take the icon.
  int AddIcon(HICON icon) { return ImageList_AddIcon(list_, icon); }
  int Count() const { return ImageList_GetImageCount(list_); }
  HIMAGELIST handle() const { return list_; }

 private:
  HIMAGELIST list_ = nullptr;
};

}  // namespace norvane::ui
