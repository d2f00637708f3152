// Pages of which one is shown at a time, switched by page index. With tabs it is a
// tab control; without (the main window's notebook) only the program switches pages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/form.h"

namespace norvane::ui {

class PageControl : public Control {
 public:
  void Create(Container& parent, const std::string& name, const Bounds& bounds, bool showTabs);
  // Pages are components too, in page order; the caption is the page's name (its tab).
  Panel& AddPage(const std::string& name, const std::string& caption);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  Panel& Page(int index) { return *pages_.at(static_cast<size_t>(index)); }
  int PageIndex() const { return index_; }
  void SetPageIndex(int index);
  std::function<void()> onChange;

  bool OnNotify(NMHDR* header, LRESULT& result) override;

 private:
  Bounds PageBounds() const;
  std::vector<std::unique_ptr<Panel>> pages_;
  bool tabs_ = false;
  int index_ = -1;
};

}  // namespace norvane::ui
