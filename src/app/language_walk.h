// Which texts of a window a language file carries: the captions of its labels,
// buttons, check boxes, menu items and panels, in the order the window created
// them, and the hints of those that show hints (menu items have none). A
// component whose hint is "-1" is left out, and so is a caption that is empty
// when the walk is made.
#pragma once

#include <vector>

#include "app/language_file.h"
#include "ui/form.h"

namespace norvane {

std::vector<LanguageText> FormLanguageTexts(ui::Form& form);

}  // namespace norvane
