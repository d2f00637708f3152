// An owned GDI font. Declare it before the controls that use it, so it outlives them.
#pragma once

#include <windows.h>

#include <string>

#include "ui/ui_handles.h"

namespace norvane::ui {

class Font {
 public:
  Font(const std::string& face, int height, BYTE charset = DEFAULT_CHARSET, int weight = FW_NORMAL)
      : font_(CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str())) {}
  HFONT handle() const { return font_.Get(); }

 private:
  UniqueFont font_;
};

}  // namespace norvane::ui
