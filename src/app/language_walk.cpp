/*
 * Walks a window's components in their stored order and makes a get and set pair for each text a
 * language file can replace. The pairs hold plain pointers to the components, so the form must
 * outlive the list.
 */
#include "app/language_walk.h"

#include "ui/component.h"

namespace norvane {
namespace {

bool CarriesTexts(ui::ComponentKind kind) {
  switch (kind) {
    case ui::ComponentKind::Label:
    case ui::ComponentKind::Button:
    case ui::ComponentKind::CheckBox:
    case ui::ComponentKind::MenuItem:
    case ui::ComponentKind::Panel:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<LanguageText> FormLanguageTexts(ui::Form& form) {
  std::vector<LanguageText> places;
  for (ui::Component* component : form.components()) {
    if (!CarriesTexts(component->kind()) || component->hint == ui::kNoTranslationHint) continue;
    if (!component->Caption().empty()) {
      places.push_back({[component] { return component->Caption(); },
                        [component](const std::string& text) { component->SetCaption(text); }});
    }
    // Unlike an empty caption, an empty hint still takes a line. A button with a caption and
    // showHint set gives two places, caption first.
    if (component->kind() != ui::ComponentKind::MenuItem && component->showHint) {
      places.push_back({[component] { return component->hint; },
                        [component](const std::string& text) { component->hint = text; }});
    }
  }
  return places;
}

}  // namespace norvane
