// A status bar at the bottom of a form, with panels or one simple text.
#pragma once

#include <string>
#include <vector>

#include "ui/control.h"

namespace norvane::ui {

class StatusBar : public Control {
 public:
  ~StatusBar() override;
  // Panel widths from the left; the last panel reaches the right edge.
  void Create(Form& form, const std::string& name, const std::vector<int>& panelWidths, int height = 19);
  // One text over the whole bar.
  void CreateSimple(Form& form, const std::string& name, int height = 19);

  int PanelCount() const { return static_cast<int>(widths_.size()); }
  std::string PanelText(int panel) const;
  void SetPanelText(int panel, const std::string& text);
  std::string SimpleText() const { return PanelText(0); }
  void SetSimpleText(const std::string& text) { SetPanelText(0, text); }
  // Follows the form's size; the form calls it on WM_SIZE.
  void Layout();

 private:
  void CreateBar(Form& form, const std::string& name, int height);
  std::vector<int> widths_;
  bool simple_ = false;
};

}  // namespace norvane::ui
