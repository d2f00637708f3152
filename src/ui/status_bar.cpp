/*
 * Wraps the common-controls status bar as a child of a form, either cut into panels or showing one
 * simple text. Both creators go through CreateBar and finish with Layout, and the text methods
 * pick the part to address from the mode. The destructor takes the bar out of the form again.
 */
#include "ui/status_bar.h"

#include <commctrl.h>

#include "ui/form.h"

namespace norvane::ui {

StatusBar::~StatusBar() {
  if (form_) form_->SetStatusBar(nullptr);
}

void StatusBar::CreateBar(Form& form, const std::string& name, int height) {
  CreateWindowed(form, ComponentKind::StatusBar, name, STATUSCLASSNAMEA, {}, CCS_BOTTOM, 0, {0, 0, 0, height});
  SendMessageA(hwnd_, SB_SETMINHEIGHT, height, 0);
  form.SetStatusBar(this);
}

void StatusBar::Create(Form& form, const std::string& name, const std::vector<int>& panelWidths, int height) {
  widths_ = panelWidths.empty() ? std::vector<int>{-1} : panelWidths;
  CreateBar(form, name, height);
  // SB_SETPARTS wants right edges rather than widths: {100, 50, 80} becomes 100, 150, -1, and -1
  // runs to the window's edge.
  std::vector<int> edges;
  int right = 0;
  for (size_t i = 0; i < widths_.size(); ++i) {
    right += widths_[i];
    edges.push_back(i + 1 == widths_.size() ? -1 : right);
  }
  SendMessageA(hwnd_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  Layout();
}

void StatusBar::CreateSimple(Form& form, const std::string& name, int height) {
  simple_ = true;
  widths_ = {-1};
  CreateBar(form, name, height);
  SendMessageA(hwnd_, SB_SIMPLE, TRUE, 0);
  Layout();
}

std::string StatusBar::PanelText(int panel) const {
  const int part = simple_ ? SB_SIMPLEID : panel;
  const LRESULT length = LOWORD(SendMessageA(hwnd_, SB_GETTEXTLENGTHA, part, 0));
  // One extra byte takes the terminator SB_GETTEXTA writes; the resize below cuts it off.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(hwnd_, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void StatusBar::SetPanelText(int panel, const std::string& text) {
  const int part = simple_ ? SB_SIMPLEID : panel;
  SendMessageA(hwnd_, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text.c_str()));
}

// The control places itself when it gets WM_SIZE, so the zero sizes don't matter.
void StatusBar::Layout() { SendMessageA(hwnd_, WM_SIZE, 0, 0); }

}  // namespace norvane::ui
