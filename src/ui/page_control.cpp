/*
 * Shows one of several stacked panels, on a tab control or on a plain panel window. AddPage sizes
 * pages to the free area and shows only the current one. A tab click and a program call both end
 * in SetPageIndex, which updates the index, the panels and the tab before onChange runs.
 */
#include "ui/page_control.h"

#include <commctrl.h>

namespace norvane::ui {

void PageControl::Create(Container& parent, const std::string& name, const Bounds& bounds, bool showTabs) {
  tabs_ = showTabs;
  if (showTabs) {
    CreateWindowed(parent, ComponentKind::PageControl, name, WC_TABCONTROLA, {}, WS_CLIPCHILDREN | WS_TABSTOP,
                   WS_EX_CONTROLPARENT, bounds);
  } else {
    // A plain panel: the pages lie on it and no tabs are drawn.
    CreateWindowed(parent, ComponentKind::PageControl, name, "NorvanePanel", {}, WS_CLIPCHILDREN,
                   WS_EX_CONTROLPARENT, bounds);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form_));
  }
}

Bounds PageControl::PageBounds() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  // Narrows the client area to what the tab row and borders leave for a page.
  if (tabs_) TabCtrl_AdjustRect(hwnd_, FALSE, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

namespace {
// The page control itself as the container of its pages.
class PageHost : public Container {
 public:
  PageHost(Form& form, HWND hwnd) : form_(form), hwnd_(hwnd) {}
  Form& OwnerForm() override { return form_; }
  HWND ContainerHandle() const override { return hwnd_; }

 private:
  Form& form_;
  HWND hwnd_;
};
}  // namespace

Panel& PageControl::AddPage(const std::string& name, const std::string& caption) {
  if (tabs_) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(caption.c_str());
    TabCtrl_InsertItem(hwnd_, static_cast<int>(pages_.size()), &item);
  }
  // Lets a page be created inside this window; the host itself lasts only for this call.
  PageHost host(*form_, hwnd_);
  auto page = std::make_unique<Panel>();
  page->Create(host, name, caption, PageBounds());
  pages_.push_back(std::move(page));
  if (tabs_) {   // the tab row may have grown: every page takes the new display area
    const Bounds b = PageBounds();
    for (auto& p : pages_) p->SetBounds(b);
  }
  // The first page becomes current without an onChange call; later pages start hidden.
  if (index_ < 0) index_ = 0;
  for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->SetVisible(static_cast<int>(i) == index_);
  return *pages_.back();
}

void PageControl::SetPageIndex(int index) {
  // An index out of range, including -1, leaves the current page as it is.
  if (index < 0 || index >= PageCount()) return;
  index_ = index;
  for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->SetVisible(static_cast<int>(i) == index);
  // Setting the tab from code sends no TCN_SELCHANGE, so this does not come back through OnNotify.
  // onChange runs even when the index is the same as before.
  if (tabs_) TabCtrl_SetCurSel(hwnd_, index);
  if (onChange) onChange();
}

bool PageControl::OnNotify(NMHDR* header, LRESULT& result) {
  if (header->code != TCN_SELCHANGE) return false;
  SetPageIndex(TabCtrl_GetCurSel(hwnd_));
  result = 0;
  return true;
}

}  // namespace norvane::ui
